#include "core/error_strings.h"

#include "core/user_trace.h"

namespace mivra {

namespace {

const char* const kTag = "65.10 ErrorStrings_package ErrorStrings";

struct Entry {
    std::string key;
    std::string value;
    std::string language;
    std::string attribut;
};

// The table in insertion order, with indexes that keep the first match of each lookup.
struct Table {
    std::vector<Entry> entries;
    std::string language;
    std::unordered_map<std::string, std::size_t> byKeyKindLanguage;  // -> entry index
    std::unordered_map<std::string, int> numberByKeyLanguage;      // -> place in the language's block
    std::unordered_map<std::string, int> countByLanguage;

    static std::string join(const std::string& a, const std::string& b, const std::string& c = {}) {
        std::string out = a;
        out += '\x1f';
        out += b;
        out += '\x1f';
        out += c;
        return out;
    }
};

Table& table() {
    static Table t;
    return t;
}

int& objectCount() {
    static int n = 0;
    return n;
}

}  // namespace

void Storage::addValue(const std::string& key, const std::string& value, const std::string& kind,
                       const std::string& language) {
    Table& t = table();
    const std::size_t index = t.entries.size();
    t.entries.push_back({key, value, language, kind});
    t.byKeyKindLanguage.emplace(Table::join(key, kind, language), index);
    const int place = t.countByLanguage[language]++;
    t.numberByKeyLanguage.emplace(Table::join(key, language), place);
}

std::optional<std::string> Storage::getValue(const std::string& key, const std::string& kind) {
    const Table& t = table();
    auto it = t.byKeyKindLanguage.find(Table::join(key, kind, t.language));
    if (it == t.byKeyKindLanguage.end()) return std::nullopt;
    return t.entries[it->second].value;
}

int Storage::getErrorNumber(const std::string& key) {
    const Table& t = table();
    auto it = t.numberByKeyLanguage.find(Table::join(key, t.language));
    return it == t.numberByKeyLanguage.end() ? kNoNumber : it->second;
}

const std::string& Storage::language() { return table().language; }

void Storage::setLanguage(const std::string& code) { table().language = code; }

void Storage::clear() {
    Table& t = table();
    const std::string keep = t.language;
    t = Table{};
    t.language = keep;
}

std::size_t Storage::size() { return table().entries.size(); }

ErrorStrings::ErrorStrings() {
    ++objectCount();
    UserTrace::getInstance().print(kTag, "Errorstrings Initialisierung! " + std::to_string(objectCount()));
}

int ErrorStrings::giveCount() { return objectCount(); }

std::string ErrorStrings::lookup(const std::string& key, const char* kind) const {
    return Storage::getValue(key, kind).value_or(key);
}

std::string ErrorStrings::getGuiText(const std::string& key) const { return lookup(key, GUI_TEXT); }
std::string ErrorStrings::getErrorText(const std::string& key) const { return lookup(key, GUI_TEXT); }
std::string ErrorStrings::getIconText(const std::string& key) const { return lookup(key, ICON_TEXT); }
std::string ErrorStrings::getHilfeText(const std::string& key) const { return lookup(key, HILFE_TEXT); }

void ErrorStrings::setLanguage(const std::string& code) {
    UserTrace::getInstance().print("65.11 ErrorStrings_package ErrorStrings.setLanguage", code);
    Storage::setLanguage(code);
}

std::string ErrorStrings::getLanguage() const { return Storage::language(); }

int ErrorStrings::getErrorNumber(const std::string& key) const { return Storage::getErrorNumber(key); }

void ErrorStrings::speicherAlleKnotenArray(const std::vector<std::vector<std::string>>& columns,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& kinds) {
    sprachen = names;
    Storage::clear();
    if (!columns.empty()) {
        const auto& keys = columns[0];
        for (std::size_t c = 1; c < columns.size() && c < names.size(); ++c) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const std::string value = i < columns[c].size() ? columns[c][i] : std::string();
                const std::string kind = i < kinds.size() ? kinds[i] : std::string();
                Storage::addValue(keys[i], value, kind, names[c]);
            }
        }
    }
    UserTrace::getInstance().print("65.12 ErrorStrings_package ErrorStrings.speicherAlleKnotenArray",
                                   "Storage written! " + std::to_string(objectCount()));
}

}  // namespace mivra
