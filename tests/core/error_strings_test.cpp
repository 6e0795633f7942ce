/*
 * Checks the text lookup of ErrorStrings, whose entries live in the static Storage. A fill stores
 * texts by key, kind and language, the language is chosen separately, and a lookup that finds
 * nothing gives back the key itself.
 */
#include <gtest/gtest.h>

#include "core/error_strings.h"
#include "core/user_trace.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class ErrorStringsTest : public test::VirtualClockTest {
protected:
    // Storage outlives each fixture object, so entries and language of an earlier test must go
    // before the next one starts.
    ErrorStringsTest() {
        Storage::clear();
        Storage::setLanguage("");
    }
    // Three nodes in three languages; "Nur Gui" has a GuiText only, "Leer" is empty in EN.
    void fill() {
        // The first column holds the keys and each later one the texts of the language at the same
        // place in the names. Kinds go by row: "Leer" is the third row, so it is an IconText in
        // every language.
        texts.speicherAlleKnotenArray(
            {{"App beenden?", "Nur Gui", "Leer"},
             {"App beenden?", "Nur Gui DE", "leer DE"},
             {"Quit app?", "Gui only", ""},
             {"Выйти?", "Только", "пусто"}},
            {"KEY", "GE", "EN", "RU"}, {"GuiText", "GuiText", "IconText"});
    }
    ErrorStrings texts;
};

TEST_F(ErrorStringsTest, BeforeAnyFillTheKeyIsTheText) {
    EXPECT_EQ(texts.getGuiText("App beenden?"), "App beenden?");
    EXPECT_EQ(texts.getGuiText(""), "");
    EXPECT_EQ(texts.getErrorNumber("App beenden?"), 99999);
}

TEST_F(ErrorStringsTest, LookupByKeyKindAndLanguage) {
    fill();
    texts.setLanguage("EN");
    EXPECT_EQ(texts.getLanguages(), (std::vector<std::string>{"KEY", "GE", "EN", "RU"}));
    EXPECT_EQ(texts.getGuiText("App beenden?"), "Quit app?");
    // The fill has no error kind; getErrorText finds the GuiText entry.
    EXPECT_EQ(texts.getErrorText("App beenden?"), "Quit app?");
    EXPECT_EQ(texts.getIconText("Nur Gui"), "Nur Gui");  // wrong kind: the key
    EXPECT_EQ(texts.getGuiText("Nur Gui"), "Gui only");
    EXPECT_EQ(texts.getIconText("Leer"), "");  // an empty text stays empty
    EXPECT_EQ(texts.getHilfeText("missing"), "missing");

    texts.setLanguage("XX");  // not in the table: every text is its key
    EXPECT_EQ(texts.getGuiText("App beenden?"), "App beenden?");
    EXPECT_EQ(texts.getErrorNumber("Leer"), 99999);
    texts.setLanguage("RU");  // back without a reload
    EXPECT_EQ(texts.getGuiText("App beenden?"), "Выйти?");
    // Three keys times three languages; the KEY column is not counted, and the failed lookups
    // added nothing.
    EXPECT_EQ(Storage::size(), 9u);
}

TEST_F(ErrorStringsTest, NumberIsTheNodePlaceInEveryLanguage) {
    fill();
    for (const char* lang : {"GE", "EN", "RU"}) {
        texts.setLanguage(lang);
        EXPECT_EQ(texts.getErrorNumber("App beenden?"), 0) << lang;
        // Places count from 0, and the empty English text still takes its place.
        EXPECT_EQ(texts.getErrorNumber("Leer"), 2) << lang;
        EXPECT_EQ(texts.getErrorNumber("none"), 99999) << lang;
    }
}

TEST_F(ErrorStringsTest, ARefillReplacesTheTable) {
    fill();
    texts.speicherAlleKnotenArray({{"Neu"}, {"neu"}}, {"KEY", "GE"}, {"GuiText"});
    texts.setLanguage("GE");
    EXPECT_EQ(texts.getGuiText("App beenden?"), "App beenden?");
    EXPECT_EQ(texts.getGuiText("Neu"), "neu");
    EXPECT_EQ(Storage::size(), 1u);
}

}  // namespace
}  // namespace mivra
