// The gallery's paging bar: which buttons show on which page, and what a tap sends.

#include <gtest/gtest.h>

#include "screens/navy_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Checks which of the six paging buttons show for a page and a page count, when the whole bar may
// appear, and what a tap sends. The string has one sign per button in the order of kButtons, which
// is also the order of the tap results at the end. The page count given to setnavyIndicator also
// limits setVisibility, which cannot show the bar for a single page.
std::string shownButtons(const navy_sym& bar) {
    std::string s;
    for (const char* name : navy_sym::kButtons) s += bar.button(name)->visible() ? '+' : '-';
    return s;  // one_but two_but five_but six_but three_but fore_but
}

TEST(NavyTest, ButtonsShownForThePage) {
    struct Case { double page, count; const char* shown; };
    // Near the start the first buttons go: three on page 1, two on page 2, one on page 3. Near the
    // end the last ones go in the same way: with 10 pages, one on page 8, two on 9 and three on
    // 10.
    const Case cases[] = {
        {1, 10, "---+++"}, {2, 10, "--++++"}, {3, 10, "-+++++"}, {5, 10, "++++++"},
        {8, 10, "+++++-"}, {9, 10, "++++--"}, {10, 10, "+++---"},
        {3, 3, "-+++++"},  // the earlier case wins: page 3 of 3 keeps the forward buttons
        {2, 2, "--++++"},
    };
    // One bar serves all cases, so each call must also show again what an earlier one hid: page 10
    // of 10 hides the last three, and page 3 of 3 needs them back.
    navy_sym bar;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " of " + std::to_string(c.count));
        bar.setnavyIndicator(c.page, c.count);
        EXPECT_EQ(shownButtons(bar), c.shown);
    }
}

TEST(NavyTest, ASinglePageHasNoBarButANewBarCountsTwentyPages) {
    navy_sym bar;
    EXPECT_FALSE(bar.visible());
    // This default is above one page, which is why the bar may be shown before any count is set.
    EXPECT_EQ(bar.max(), 20);
    bar.setVisibility(true);
    EXPECT_TRUE(bar.visible());  // no count given yet

    bar.setnavyIndicator(1, 1);
    // The count of 1 hides the bar that was visible, without a call to setVisibility.
    EXPECT_FALSE(bar.visible());
    bar.setVisibility(true);
    EXPECT_FALSE(bar.visible());
    bar.setnavyIndicator(1, 4);
    bar.setVisibility(true);
    EXPECT_TRUE(bar.visible());
    bar.setVisibility(false);
    EXPECT_FALSE(bar.visible());
}

class NavyTapTest : public test::ScreensTest {};

TEST_F(NavyTapTest, EveryTapSendsTheButtonsName) {
    auto bar = std::make_shared<navy_sym>();
    stage->addChild(bar);
    bar->setY(720);
    // Page 8 of 10 hides fore_but and leaves three_but on screen for the pointer tap.
    bar->setnavyIndicator(8, 10);
    bar->setVisibility(true);
    std::vector<std::string> sent;
    bar->signal.add([&](const std::string& channel, const Value& v) {
        EXPECT_EQ(channel, "navy_sym");
        EXPECT_EQ(v.get("key").asText(), "EVENT_CURRENTTARGET_NAME");
        sent.push_back(v.get("value").asText());
    });
    auto three = bar->button("three_but");
    // Converts a point inside the button to stage coordinates, which takes in the bar's offset of
    // 720.
    const QPointF middle = three->localToGlobal(QPointF(32, 32));
    stage->pointerDown(middle.x(), middle.y());
    stage->pointerUp(middle.x(), middle.y());
    // These taps go straight to the buttons and bypass hit testing, so the hidden fore_but sends
    // its name too.
    for (const char* name : navy_sym::kButtons) bar->button(name)->dispatchTap();  // shown or not
    // Seven entries: the pointer tap on three_but first, then the six direct taps in button order.
    EXPECT_EQ(sent, (std::vector<std::string>{"three_but", "one_but", "two_but", "five_but", "six_but",
                                              "three_but", "fore_but"}));
}

}  // namespace
}  // namespace mivra
