/*
 * Checks how cloneText builds text fields whose font depends on the language. For make, onlyMake
 * and onlyMakeExt the language comes from the shared MySharedObject and Stati singletons, while
 * makeShort gets it as an argument. make and makeShort take a field built by place() and put a new
 * one in its stead; the other two start from plain values. makeShort also depends on a font memory
 * inside the maker, so its results can hang on earlier calls. The fixture resets the singletons
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "core/clone_text.h"
#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/display/display_object.h"
#include "runtime/display/text_field.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using Align = TextFormat::Align;

class CloneTextTest : public test::VirtualClockTest {
protected:
    CloneTextTest() { fresh(); }
    ~CloneTextTest() override { fresh(); }
    // The console is switched off last, on the UserTrace instance in use after the reset; done
    // before resetInstance(), the setting would go to the instance being reset.
    static void fresh() {
        MySharedObject::resetInstance();
        Stati::resetInstance();
        UserTrace::resetInstance();
        StoredObject::forgetAll();
        UserTrace::getInstance().setConsole(false);
    }
    // The language as the settings store it and as the phone reports it; nullptr: none.
    static void languages(const char* stored, const char* phone) {
        // Only a null pointer skips the call. An empty string is still stored, and the font table
        // uses that for its phone rows.
        if (stored) MySharedObject::getInstance().setLanguage(stored);
        if (phone) Stati::getInstance().setSystemsprache(phone);
    }
    // A field placed in the layout: a container child with its own geometry and behaviour.
    std::shared_ptr<TextField> place(const std::string& text = "") {
        auto f = std::make_shared<TextField>();
        f->setName("placed_txt");
        f->setPosition(12, 34);
        f->setFieldSize(200, 60);
        f->setType(TextField::Type::Input);
        f->setAntiAliasType(TextField::AntiAlias::Advanced);
        f->setMultiline(true);
        f->setWordWrap(true);
        f->setVisible(false);
        TextFormat format("Avenir_Next_Medium", 22, 0x123456, Align::Right);
        format.bold = true;
        format.letterSpacing = 2;
        f->setDefaultTextFormat(format);
        f->setTextFormat(format);
        f->setText(text);
        // Added last, so the field lies above whatever the test put into holder before calling
        // place().
        holder->addChild(f);
        return f;
    }
    // A format without a font gives "?", so the comparison fails with a readable value instead of
    // reading an empty optional.
    static std::string fontOf(const TextField& f) { return f.getTextFormat().font.value_or("?"); }
    // A new field's default format with `f` over it.
    static TextFormat freshFormat(const TextFormat& f) { return TextField().defaultTextFormat().merged(f); }

    std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
    // Only takes part where a test adds it: a child already in holder makes the top index differ
    // from 0.
    std::shared_ptr<Sprite> below = std::make_shared<Sprite>();
    // GoogleTest builds a new fixture object for each test, so the font memory of this maker
    // starts empty every time.
    cloneText maker;
};

TEST_F(CloneTextTest, FontByLanguageAndWhereTheLanguageCameFrom) {
    // One language code from one source, with the fonts expected. make and the onlyMake pair have
    // separate columns because they differ: for a stored ZH, make gives "Microsoft YaHei UI
    // Regular" but onlyMake gives "myZH"; for KO, make keeps the given font and onlyMake takes
    // "myKO". CH swaps the font only when it is stored, not when the phone reports it.
    struct Row {
        const char* language;
        bool stored;  // from the settings, else the phone's
        const char* make;
        const char* onlyMake;
    };
    const char* given = "AvenirHeavy";
    const Row rows[] = {
        {"ZH", true, "Microsoft YaHei UI Regular", "myZH"}, {"ZH", false, "Microsoft YaHei UI Regular", "myZH"},
        {"CH", true, "Microsoft YaHei UI Regular", "myZH"}, {"CH", false, given, given},
        {"JA", true, "Microsoft YaHei UI Regular", "myZH"}, {"JA", false, "Microsoft YaHei UI Regular", "myZH"},
        {"KO", true, given, "myKO"},                        {"KO", false, given, "myKO"},
        {"HE", true, "myTH", "myTH"},                       {"TH", false, "myTH", "myTH"},
        {"GE", true, given, given},                         {"RU", false, given, given},
        {"", false, given, given},
    };
    for (const Row& row : rows) {
        fresh();
        SCOPED_TRACE(std::string(row.language) + (row.stored ? " stored" : " phone"));
        // Stored rows let the phone report GE, which by itself keeps the given font. A swapped
        // font therefore proves that the stored code wins over the phone's.
        if (row.stored) languages(row.language, "GE");
        else languages("", row.language);  // an empty stored code counts as none

        auto made = maker.make(*holder, place("x"), given, 0, 18, Align::Center);
        EXPECT_EQ(fontOf(*made), row.make);
        EXPECT_EQ(made->defaultTextFormat().font, row.make);
        auto only = maker.onlyMake(*holder, 0, 0, TextField::AutoSize::None, TextField::Type::Dynamic,
                                   TextField::AntiAlias::Normal, false, false, given, 0, 18, Align::Left, "t");
        EXPECT_EQ(fontOf(*only), row.onlyMake);
        auto ext = maker.onlyMakeExt(*holder, 0, 0, TextField::Type::Dynamic, TextField::AntiAlias::Normal, false,
                                     given, 0, 18, Align::Left, "t", 100);
        EXPECT_EQ(fontOf(*ext), row.onlyMake);
    }
}

TEST_F(CloneTextTest, ALanguageFontKeepsTheWeightOfTheFaceAskedFor) {
    // A heavy or medium title in Chinese is drawn in the language font's bold; a regular
    // text stays regular, and so does a field whose font was not swapped.
    languages("ZH", "GE");
    auto heavy = maker.onlyMake(*holder, 0, 0, TextField::AutoSize::None, TextField::Type::Dynamic,
                                TextField::AntiAlias::Normal, false, false, "AvenirHeavy", 0, 28, Align::Center, "t");
    EXPECT_EQ(fontOf(*heavy), "myZH");
    // The weight is read from the resolved QFont, since the swap leaves the format's bold member
    // unset or false. Reading the format alone would miss it.
    EXPECT_EQ(heavy->qfont().weight(), QFont::Bold);
    auto medium = maker.make(*holder, place("x"), "Avenir_Next_Medium", 0, 22, Align::Center);
    EXPECT_EQ(medium->qfont().weight(), QFont::Bold);
    auto regular = maker.make(*holder, place("x"), "Avenir_Next", 0, 22, Align::Center);
    EXPECT_EQ(regular->qfont().weight(), QFont::Normal);
    // The format itself holds only the font, as for any made field.
    EXPECT_FALSE(heavy->getTextFormat().bold.value_or(false));

    // makeShort swaps a placed heavy field's font and keeps its weight; back in German the
    // Latin face itself carries it.
    auto placed = place("x");
    TextFormat f("AvenirHeavy", 20, 0, Align::Left);
    placed->setDefaultTextFormat(f);
    placed->setTextFormat(f);
    auto swapped = maker.makeShort(*holder, placed, "ZH");
    EXPECT_EQ(swapped->qfont().weight(), QFont::Bold);
    // makeShort got its language as an argument and onlyMake reads the singletons, which still
    // hold ZH from the start of the test, so they must be changed here.
    languages("GE", "GE");
    auto latin = maker.onlyMake(*holder, 0, 0, TextField::AutoSize::None, TextField::Type::Dynamic,
                                TextField::AntiAlias::Normal, false, false, "AvenirHeavy", 0, 28, Align::Center, "t");
    // Without a swap no extra weight is asked for, hence 0. The Black weight comes from the
    // AvenirHeavy face and differs from the Bold that a swapped field gets.
    EXPECT_EQ(latin->askedWeight(), 0);
    EXPECT_EQ(latin->qfont().weight(), QFont::Black);
}

TEST_F(CloneTextTest, NoStoredLanguageAtAllFollowsThePhone) {
    languages(nullptr, "CH");
    EXPECT_EQ(fontOf(*maker.make(*holder, place(), "Avenir_Next", 0, 18, Align::Left)), "Avenir_Next");
    // Replaces only the phone's code; there is still no stored one. CH from the phone kept the
    // given font above, JA from the phone swaps it.
    languages(nullptr, "JA");
    EXPECT_EQ(fontOf(*maker.make(*holder, place(), "Avenir_Next", 0, 18, Align::Left)),
              "Microsoft YaHei UI Regular");
}

TEST_F(CloneTextTest, MakeReplacesThePlacedFieldAndKeepsItsGeometryAndBehaviour) {
    languages("GE", "GE");
    holder->addChild(below);
    auto placed = place("old text");
    // The children are now below, placed, above at 0, 1, 2. make takes placed out and appends the
    // new field, giving below, above, made: index 2 of 3, not the old place 1.
    auto above = holder->addChild(std::make_shared<Sprite>());
    placed->setScale(1);

    auto made = maker.make(*holder, placed, "Avenir_Next", 0xABCDEF, 19, Align::Center);

    // The field has left holder but stays alive through this test's own pointer, so it can still
    // be asked for its parent.
    EXPECT_EQ(placed->parent(), nullptr);
    EXPECT_EQ(holder->getChildIndex(made.get()), holder->numChildren() - 1);  // above every other child
    EXPECT_NE(made->name(), "placed_txt");
    // make drops the text "old text", whereas makeShort carries the text over.
    EXPECT_EQ(made->text(), "");
    EXPECT_DOUBLE_EQ(made->x(), 12);
    EXPECT_DOUBLE_EQ(made->y(), 34);
    EXPECT_DOUBLE_EQ(made->width(), 200);
    EXPECT_DOUBLE_EQ(made->height(), 60);
    EXPECT_EQ(made->type(), TextField::Type::Input);
    EXPECT_EQ(made->antiAliasType(), TextField::AntiAlias::Advanced);
    EXPECT_TRUE(made->multiline());
    EXPECT_TRUE(made->wordWrap());
    EXPECT_FALSE(made->visible());
    EXPECT_TRUE(made->embedFonts());
    EXPECT_FALSE(made->selectable());
    // Exactly the four members asked for over a new field's format: nothing of the placed
    // field's format (bold, spacing, leading) is carried over.
    EXPECT_EQ(made->defaultTextFormat(), freshFormat(TextFormat("Avenir_Next", 19, 0xABCDEF, Align::Center)));
    const TextFormat current = made->getTextFormat();
    EXPECT_EQ(current.font, "Avenir_Next");
    EXPECT_EQ(current.size, 19);
    EXPECT_EQ(current.color, 0xABCDEFu);
    EXPECT_EQ(current.align, Align::Center);
}

TEST_F(CloneTextTest, MakeWithAFieldOfAnotherContainerLeavesThatFieldAlone) {
    languages("GE", "GE");
    auto placed = place("t");
    auto other = std::make_shared<Sprite>();
    // The container passed in is not the parent of the placed field. Geometry is still read from
    // that field, but the new one goes into other and holder keeps its child.
    auto made = maker.make(*other, placed, "Avenir_Next", 0, 18, Align::Left);
    EXPECT_EQ(placed->parent(), holder.get());
    EXPECT_EQ(made->parent(), other.get());
    EXPECT_DOUBLE_EQ(made->x(), 12);
}

TEST_F(CloneTextTest, MakeShortKeepsTextFormatAndGeometry) {
    holder->addChild(below);
    auto placed = place("Hallo");
    auto made = maker.makeShort(*holder, placed, "GE");
    EXPECT_EQ(placed->parent(), nullptr);
    EXPECT_EQ(holder->getChildIndex(made.get()), holder->numChildren() - 1);
    EXPECT_EQ(made->text(), "Hallo");
    // Unlike make, makeShort takes no size, colour or alignment, so these must come from the
    // format that place() set.
    EXPECT_EQ(made->getTextFormat().size, 22);
    EXPECT_EQ(made->getTextFormat().color, 0x123456u);
    EXPECT_EQ(made->getTextFormat().align, Align::Right);
    EXPECT_EQ(made->getTextFormat().bold, true);
    EXPECT_EQ(made->getTextFormat().letterSpacing, 2);
    EXPECT_EQ(fontOf(*made), "Avenir_Next_Medium");  // a maker that never saw Chinese keeps the font
    EXPECT_DOUBLE_EQ(made->y(), 34);
    EXPECT_DOUBLE_EQ(made->height(), 60);
    EXPECT_FALSE(made->visible());
    EXPECT_FALSE(made->selectable());

    // An empty text is the exception to keeping the text: the new field shows "X".
    EXPECT_EQ(maker.makeShort(*holder, place(""), "GE")->text(), "X");
}

TEST_F(CloneTextTest, MakeShortFontMemory) {
    struct Step {
        const char* language;
        const char* font;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // one field, passed through the same maker step by step
    };
    // The steps show when the maker remembers a font. ZH stores the field's Latin font, and a
    // second ZH leaves that memory alone. CH after ZH is a change of code, so the font then in the
    // field, "myZH", is stored and GE brings back "myZH". KO, HE and JA store nothing: with an
    // empty memory, GE after KO leaves "myKO" in place.
    const Case cases[] = {
        {"Chinese and back restores the Latin font", {{"ZH", "myZH"}, {"GE", "Avenir_Next_Medium"}}},
        {"simplified Chinese too", {{"CH", "myZH"}, {"EN", "Avenir_Next_Medium"}}},
        {"Korean and back keeps the Korean font", {{"KO", "myKO"}, {"GE", "myKO"}}},
        {"Hebrew, Thai, Japanese keep theirs", {{"HE", "myTH"}, {"FR", "myTH"}, {"JA", "myZH"}}},
        {"an empty code changes nothing", {{"ZH", "myZH"}, {"", "myZH"}, {"GE", "Avenir_Next_Medium"}}},
        {"ZH then CH remembers the Chinese font", {{"ZH", "myZH"}, {"CH", "myZH"}, {"GE", "myZH"}}},
        {"ZH twice keeps the first memory", {{"ZH", "myZH"}, {"ZH", "myZH"}, {"GE", "Avenir_Next_Medium"}}},
        {"Korean after a Chinese round trip gets the remembered font back",
         {{"ZH", "myZH"}, {"GE", "Avenir_Next_Medium"}, {"KO", "myKO"}, {"GE", "Avenir_Next_Medium"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty memory, so the fixture's maker is not used. The name hides the
        // fixture's fresh() inside this loop.
        cloneText fresh;
        auto field = place("t");
        for (const Step& s : c.steps) {
            // The result is the input of the next step, so the font left by one language is what
            // the next call finds and may remember.
            field = fresh.makeShort(*holder, field, s.language);
            EXPECT_EQ(fontOf(*field), s.font) << "after " << s.language;
        }
    }
}

TEST_F(CloneTextTest, TheMemoryBelongsToTheMakerNotTheField) {
    auto first = place("a");
    first = maker.makeShort(*holder, first, "ZH");
    EXPECT_EQ(maker.rememberedFont(), "Avenir_Next_Medium");
    EXPECT_EQ(maker.rememberedLanguage(), "ZH");

    // A second field of another font, swapped by the same maker, gets the first field's font.
    auto second = place("b");
    TextFormat heavy;
    heavy.font = "AvenirHeavy";
    second->setTextFormat(heavy);
    // This field never went through a Chinese swap and carries AvenirHeavy. GE still gives it
    // Avenir_Next_Medium, the font remembered from the first field, so a maker shared between
    // fields of different fonts mixes them.
    second = maker.makeShort(*holder, second, "GE");
    EXPECT_EQ(fontOf(*second), "Avenir_Next_Medium");
    // Going back clears the remembered language but keeps the font. That is why a later change
    // from Korean to German can still bring it back.
    EXPECT_EQ(maker.rememberedLanguage(), "");
    EXPECT_EQ(maker.rememberedFont(), "Avenir_Next_Medium");
}

TEST_F(CloneTextTest, OnlyMakeAndOnlyMakeExt) {
    // The phone says GE, so the "myKO" expected below can only come from the stored code.
    languages("KO", "GE");
    auto only = maker.onlyMake(*holder, 40, 50, TextField::AutoSize::Left, TextField::Type::Input,
                               TextField::AntiAlias::Advanced, true, true, "Avenir_Next", 0x00FF00, 20, Align::Center,
                               "Text");
    EXPECT_EQ(only->parent(), holder.get());
    EXPECT_EQ(only->text(), "Text");
    EXPECT_DOUBLE_EQ(only->x(), 40);  // the position is set after the text: auto-size does not move it
    EXPECT_DOUBLE_EQ(only->y(), 50);
    EXPECT_EQ(only->autoSize(), TextField::AutoSize::Left);
    EXPECT_EQ(only->type(), TextField::Type::Input);
    EXPECT_TRUE(only->multiline());
    EXPECT_TRUE(only->wordWrap());
    EXPECT_EQ(only->defaultTextFormat(), freshFormat(TextFormat("myKO", 20, 0x00FF00, Align::Center)));

    auto ext = maker.onlyMakeExt(*holder, 5, 6, TextField::Type::Dynamic, TextField::AntiAlias::Normal, true,
                                 "Avenir_Next", 0, 16, Align::Left, "One line", 250);
    EXPECT_DOUBLE_EQ(ext->width(), 250);
    // The call passes a width but no height; at font size 16 the field comes out 26 high.
    EXPECT_DOUBLE_EQ(ext->height(), 26);
    EXPECT_FALSE(ext->wordWrap());
    EXPECT_FALSE(ext->border());
    EXPECT_EQ(ext->autoSize(), TextField::AutoSize::None);
    EXPECT_EQ(ext->text(), "One line");
    EXPECT_DOUBLE_EQ(ext->x(), 5);
    EXPECT_EQ(holder->getChildIndex(ext.get()), holder->numChildren() - 1);
}

}  // namespace
}  // namespace mivra
