// The text table against a plain list of entries searched front to back: the first entry of a
// key, kind and language gives the text, the first entry of a key and language its place among
// that language's entries. Fills with repeated keys and language names, short columns and short
// kind lists, entries added one by one after a fill, and both fill forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_strings.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using Strings = std::vector<std::string>;

struct Entry {
    std::string key, value, kind, language;
};

// The table as a list in insertion order.
struct Model {
    std::vector<Entry> entries;

    void fill(const std::vector<Strings>& columns, const Strings& names, const Strings& kinds) {
        entries.clear();
        if (columns.empty()) return;
        for (std::size_t c = 1; c < columns.size() && c < names.size(); ++c)
            for (std::size_t i = 0; i < columns[0].size(); ++i)
                add(columns[0][i], i < columns[c].size() ? columns[c][i] : "", i < kinds.size() ? kinds[i] : "",
                    names[c]);
    }
    void add(const std::string& key, const std::string& value, const std::string& kind, const std::string& lang) {
        entries.push_back({key, value, kind, lang});
    }
    std::optional<std::string> value(const std::string& key, const std::string& kind, const std::string& lang) const {
        for (const Entry& e : entries)
            if (e.key == key && e.kind == kind && e.language == lang) return e.value;
        return std::nullopt;
    }
    int number(const std::string& key, const std::string& lang) const {
        int place = 0;
        for (const Entry& e : entries) {
            if (e.language != lang) continue;
            if (e.key == key) return place;
            ++place;
        }
        return Storage::kNoNumber;
    }
};

struct Added {
    const char *key, *value, *kind, *language;
};

struct Case {
    const char* name;
    std::vector<Strings> columns;
    Strings names;
    Strings kinds;
    std::vector<Added> added;  // addValue after the fill
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"plain", {{"a", "b", "c"}, {"a GE", "b GE", "c GE"}, {"a EN", "b EN", "c EN"}}, {"KEY", "GE", "EN"},
         {"GuiText", "IconText", "GuiText"}, {}},
        {"repeated keys, first node wins",
         {{"a", "a", "b", "a"}, {"1", "2", "3", "4"}, {"5", "6", "7", "8"}},
         {"KEY", "GE", "EN"},
         {"GuiText", "GuiText", "GuiText", "IconText"},
         {}},
        {"a language named twice counts on in its second block",
         {{"a", "b"}, {"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}},
         {"KEY", "GE", "EN", "GE"},
         {"GuiText", "GuiText"},
         {{"c", "c GE", "GuiText", "GE"}}},
        {"short columns and kinds, more columns than names, more names than columns",
         {{"a", "b", "c"}, {"a GE"}, {"a EN", "b EN", "c EN"}, {"x", "y", "z"}},
         {"KEY", "GE", "EN"},
         {"GuiText"},
         {}},
        {"names beyond the columns", {{"a"}, {"a GE"}}, {"KEY", "GE", "EN", "RU"}, {"GuiText"}, {}},
        {"entries added after the fill stand behind it",
         {{"a", "b"}, {"a GE", "b GE"}, {"a EN", "b EN"}},
         {"KEY", "GE", "EN"},
         {"GuiText", "GuiText"},
         {{"a", "later", "GuiText", "GE"},      // behind the fill's own: never found
          {"a", "icon", "IconText", "GE"},      // a new kind of a known key
          {"n", "new GE", "GuiText", "GE"},     // a new key in a known language
          {"a", "a RU", "GuiText", "RU"},       // a new language
          {"n", "second", "GuiText", "GE"},     // repeated: the first stays
          {"m", "m RU", "", "RU"}}},
        {"no columns, then entries one by one", {}, {"KEY", "GE"}, {}, {{"a", "a GE", "GuiText", "GE"}}},
        {"keys only", {{"a", "b"}}, {"KEY", "GE"}, {"GuiText", "GuiText"}, {}},
    };
    return all;
}

class ErrorStringsTableTest : public test::VirtualClockTest, public ::testing::WithParamInterface<bool> {
protected:
    ErrorStringsTableTest() { Storage::clear(); }
    ~ErrorStringsTableTest() override {
        Storage::clear();
        Storage::setLanguage("");
    }

    void fill(const Case& c) {
        if (!GetParam()) {
            texts.speicherAlleKnotenArray(c.columns, c.names, c.kinds);
            return;
        }
        std::vector<std::vector<std::string_view>> views;
        for (const Strings& column : c.columns) views.emplace_back(column.begin(), column.end());
        texts.speicherAlleKnotenViews(views, c.names, c.kinds);
    }

    ErrorStrings texts;
};

TEST_P(ErrorStringsTableTest, AnswersAsTheListSearchedFrontToBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Model model;
        model.fill(c.columns, c.names, c.kinds);
        fill(c);
        for (const Added& a : c.added) {
            model.add(a.key, a.value, a.kind, a.language);
            Storage::addValue(a.key, a.value, a.kind, a.language);
        }
        EXPECT_EQ(Storage::size(), model.entries.size());
        for (const char* lang : {"GE", "EN", "RU", "KEY", ""}) {
            Storage::setLanguage(lang);
            for (const char* key : {"a", "b", "c", "n", "m", "x", ""})
                for (const char* kind : {"GuiText", "IconText", "HilfeText", ""}) {
                    EXPECT_EQ(Storage::getValue(key, kind), model.value(key, kind, lang))
                        << lang << " " << key << " " << kind;
                }
            for (const char* key : {"a", "b", "c", "n", "m", "x"})
                EXPECT_EQ(Storage::getErrorNumber(key), model.number(key, lang)) << lang << " " << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFillForms, ErrorStringsTableTest, ::testing::Values(false, true));

}  // namespace
}  // namespace mivra
