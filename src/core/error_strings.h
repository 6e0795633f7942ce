#pragma once
// The user-interface texts: one app-wide table of (key, text, language, kind), filled
// from the catalogue's text nodes at every load and read by key, kind and the current
// language. A key without a text is shown as the key itself.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mivra {

// The app-wide table. Class-wide state: every ErrorStrings reads and writes the same table.
class Storage {
public:
    static constexpr int kNoNumber = 99999;

    static void addValue(const std::string& key, const std::string& value, const std::string& kind,
                         const std::string& language);
    // The first entry, in table order, of that key and kind in the current language.
    static std::optional<std::string> getValue(const std::string& key, const std::string& kind);
    // The key's place among the current language's entries; 99999 when none.
    static int getErrorNumber(const std::string& key);
    static const std::string& language();
    static void setLanguage(const std::string& code);
    static void clear();
    static std::size_t size();
};

class ErrorStrings {
public:
    static constexpr const char* GUI_TEXT = "GuiText";
    static constexpr const char* ICON_TEXT = "IconText";
    static constexpr const char* HILFE_TEXT = "HilfeText";

    ErrorStrings();

    static int giveCount();
    std::string getGuiText(const std::string& key) const;
    std::string getErrorText(const std::string& key) const;
    std::string getIconText(const std::string& key) const;
    std::string getHilfeText(const std::string& key) const;
    void setLanguage(const std::string& code);
    std::string getLanguage() const;
    // "KEY" first, then the language codes of the last fill.
    const std::vector<std::string>& getLanguages() const { return sprachen; }
    int getErrorNumber(const std::string& key) const;

    // Empties the table and fills it: columns[0] holds each node's key, columns[c] its text in
    // language names[c]; kinds holds each node's kind. One block per language, nodes in order.
    void speicherAlleKnotenArray(const std::vector<std::vector<std::string>>& columns,
                                 const std::vector<std::string>& names, const std::vector<std::string>& kinds);
    // The same fill from texts that the caller keeps alive for the call (the catalogue's own
    // characters): the table copies each text once, into its own buffer.
    void speicherAlleKnotenViews(const std::vector<std::vector<std::string_view>>& columns,
                                 const std::vector<std::string>& names, const std::vector<std::string>& kinds);

    std::vector<std::string> sprachen;

private:
    std::string lookup(const std::string& key, const char* kind) const;
};

}  // namespace mivra
