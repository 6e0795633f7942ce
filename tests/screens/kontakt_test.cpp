// The text page with its scroll bar and the scan screen's text button.

#include <gtest/gtest.h>

#include "screens/kontakt_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Opens the text page with short, long and Chinese content and checks its text, fonts and scroll
// bar, then checks the caption of the separate text button. The page is one reused object:
// setLabel and setText are called again for each content, so nothing of the previous text, thumb
// or font may remain. The font follows the language held in the shared object, which has to be set
// before those calls.
class KontaktTest : public test::ScreensTest {
protected:
    KontaktTest() { stage->addChild(page); }
    std::shared_ptr<kontakt_sym> page = std::make_shared<kontakt_sym>();
};

TEST_F(KontaktTest, ALongPageAfterAShortOneFitsItsScrollBar) {
    EXPECT_FALSE(page->visible());
    page->setLabel("Kontakt");
    page->setText("<b>Mivra</b><br>Musterstraße 1");
    EXPECT_EQ(page->label_txt()->text(), "Kontakt");
    // The markup is interpreted: the bold tags vanish and the break becomes a newline.
    EXPECT_EQ(page->kontakt_ta()->text(), "Mivra\nMusterstraße 1");
    EXPECT_FALSE(page->kontakt_ta_scrollbar()->enabled());
    // Kept from the state without scrolling, to prove below that the thumb was laid out again for
    // the long text.
    const QRectF noThumb = page->kontakt_ta_scrollbar()->thumbRect();

    std::string longText;
    // Eighty lines are enough to overflow the field, which is what enables the bar.
    for (int i = 0; i < 80; ++i) longText += "Absatz " + std::to_string(i) + "<br>";
    page->kontakt_ta()->setScrollV(1);
    page->setLabel("Datenschutz");
    page->setText(longText);
    EXPECT_EQ(page->kontakt_ta_scrollbar()->scrollTarget(), page->kontakt_ta());
    EXPECT_TRUE(page->kontakt_ta_scrollbar()->enabled());
    EXPECT_NE(page->kontakt_ta_scrollbar()->thumbRect(), noThumb);
    // A thumb shorter than its track shows that only part of the text is in view.
    EXPECT_LT(page->kontakt_ta_scrollbar()->thumbRect().height(), page->kontakt_ta_scrollbar()->trackRect().height());

    page->setText("kurz");  // and back: the bar lets go of the long text
    EXPECT_FALSE(page->kontakt_ta_scrollbar()->enabled());
}

TEST_F(KontaktTest, ThePageTakesTheFontOfTheLanguageEachTimeItOpens) {
    page->setLabel("Kontakt");
    const auto latin = page->label_txt()->getTextFormat().font;
    MySharedObject::getInstance().setLanguage("ZH");
    page->setLabel("联系");
    page->setText("文本");
    EXPECT_NE(page->label_txt()->getTextFormat().font, latin);
    // Label and body must change font together, or one of them would keep the font of the earlier
    // language.
    EXPECT_EQ(page->kontakt_ta()->getTextFormat().font, page->label_txt()->getTextFormat().font);
}

TEST_F(KontaktTest, TheTextButtonShowsTheKeysTextOrTheKeyWithAnArrow) {
    fillTexts({"Interesse Mivra"});
    interessiert_sym button;
    // The size is optional in a text format; 0 stands in for an unset one, so the comparison below
    // works either way.
    const double size = button.label_txt()->getTextFormat().size.value_or(0);
    button.setText("Interesse Mivra", &texts);
    EXPECT_EQ(button.label_txt()->text(), "de:Interesse Mivra >");
    EXPECT_EQ(button.label_txt()->getTextFormat().size.value_or(0), size);  // keeps its own format
    button.setText("Unbekannt", &texts);
    // An unknown key is shown as it is, and the arrow is still added.
    EXPECT_EQ(button.label_txt()->text(), "Unbekannt >");
}

}  // namespace
}  // namespace mivra
