// Header, battery and signal icons, and the small controls of programme buttons, the
// header and the overlays.

#include <cmath>

#include <gtest/gtest.h>

#include "runtime/display/display_events.h"
#include "screens/header_sym.h"
#include "screens/small_controls.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

using test::ScreensTest;

// One number carries two facts: up to 100 it is the charge itself, above that the device is
// charging and 100 is subtracted, so 101 reads "1 %" and 200 reads "100 %".
TEST(BatteryTest, ChargeAboveHundredMeansChargingShownRedLessHundred) {
    struct Row { int charge; const char* text; std::uint32_t color; bool charging; };
    const Row rows[] = {
        {100, "100 %", battery_sym::kNormalColor, false},
        {101, "1 %", battery_sym::kChargingColor, true},
        {200, "100 %", battery_sym::kChargingColor, true},
        {0, "0 %", battery_sym::kNormalColor, false},
    };
    // The same icon goes through all rows, so the last one also proves that the colour returns to
    // normal after charging.
    battery_sym b;
    EXPECT_EQ(b.ladeZustand_mc()->text(), "0 %");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.charge);
        // show() returns whether the value meant charging.
        EXPECT_EQ(b.show(r.charge), r.charging);
        EXPECT_EQ(b.ladeZustand_mc()->text(), r.text);
        EXPECT_EQ(b.ladeZustand_mc()->getTextFormat().color, r.color);
        EXPECT_EQ(b.currentFrame(), battery_sym::kShownFrame);
    }
}

TEST(WirelessTest, FramesFollowTheSignalBands) {
    struct Row { double dBm; int frame; };
    // The rows sit on both sides of each band edge: frame 1 up to -90, 2 up to -80, 3 up to -65, 4
    // up to -51 and 5 from -50 on.
    const Row rows[] = {{-100, 1}, {-90, 1}, {-89, 2}, {-81, 2}, {-80, 2}, {-79, 3}, {-66, 3}, {-65, 3},
                        {-64, 4}, {-51, 4}, {-50, 5}, {-20, 5}, {0, 5}};
    wireless_sym w;
    EXPECT_EQ(w.currentFrame(), 5);  // made showing 0 dBm
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dBm);
        w.show(r.dBm);
        EXPECT_EQ(w.currentFrame(), r.frame);
    }
}

class HeaderTest : public ScreensTest {};

TEST_F(HeaderTest, BuiltHiddenForOneDeviceAndLaidOutByTheStoredMode) {
    header_sym h;
    EXPECT_FALSE(h.visible());
    EXPECT_EQ(h.layout(), 1);
    EXPECT_FALSE(h.battery_B_mc()->visible());
    EXPECT_FALSE(h.deviceBez_txt()->visible());
    // Position in the layout for one device, kept to check that switching back restores it
    // exactly.
    const double middleY = h.battery_mc()->y();

    MySharedObject::getInstance().setModus(2);
    // Setting the mode alone does not move anything; showing a value for device A reads the stored
    // mode and lays the header out. 155 means charging at 55 %.
    EXPECT_TRUE(h.showBattery(155));
    EXPECT_EQ(h.battery_mc()->ladeZustand_mc()->text(), "55 %");
    EXPECT_EQ(h.layout(), 2);
    EXPECT_TRUE(h.battery_B_mc()->visible());
    EXPECT_TRUE(h.wireless_B_mc()->visible());
    EXPECT_TRUE(h.deviceBez_txt()->visible());
    EXPECT_TRUE(h.deviceBez_B_txt()->visible());
    EXPECT_LT(h.battery_mc()->y(), middleY);  // row A moved up

    MySharedObject::getInstance().setModus(1);
    // Values for device B update their icons but leave the layout alone, so it stays at 2 although
    // the stored mode is already 1.
    h.showBattery_B(40);  // no new layout
    h.showWireless_B(-70);
    EXPECT_EQ(h.layout(), 2);
    EXPECT_EQ(h.battery_B_mc()->ladeZustand_mc()->text(), "40 %");
    EXPECT_EQ(h.wireless_B_mc()->currentFrame(), 3);
    // The wireless value of device A applies the stored mode as well, which brings back the layout
    // for one device.
    h.showWireless(-95);
    EXPECT_EQ(h.layout(), 1);
    EXPECT_EQ(h.wireless_mc()->currentFrame(), 1);
    EXPECT_EQ(h.battery_mc()->y(), middleY);
}

TEST_F(HeaderTest, OtherModesLeaveTheLayout) {
    header_sym h;
    h.einOderZweiKanal(2);
    // Only 1 and 2 are layouts; 0 and 3 leave the current one, here 2, in place.
    h.einOderZweiKanal(0);
    h.einOderZweiKanal(3);
    EXPECT_EQ(h.layout(), 2);
    EXPECT_TRUE(h.battery_B_mc()->visible());
}

TEST(ABTest, InitColoursTheLettersAndHidesBWithoutShowB) {
    AB_sym ab;
    EXPECT_TRUE(ab.visible());
    ab.init("A", "B", 0x000000, 0xBBBBBB, true);
    EXPECT_EQ(ab.A_txt()->getTextFormat().color, 0x000000u);
    EXPECT_EQ(ab.B_txt()->getTextFormat().color, 0xBBBBBBu);
    EXPECT_TRUE(ab.B_txt()->visible());
    // init() may be called again on the same object: it replaces the text of A and hides B,
    // whatever the first call had shown.
    ab.init("X", "Whatever", 0xFFFFFF, 0xFFFFFF, false);
    EXPECT_EQ(ab.A_txt()->text(), "X");
    EXPECT_FALSE(ab.B_txt()->visible());
}

TEST(BtnBackTest, DiscIsWhiteWithBlackOutlineOnTopAndTintedWhole) {
    BtnBack_sym b;
    // Reads the recorded drawing commands instead of pixels, so the test needs no rendering.
    const auto& cmds = b.disc()->graphics().commands();
    ASSERT_FALSE(cmds.empty());
    bool whiteFill = false, blackLine = false, circle = false;
    for (const auto& c : cmds) {
        if (c.kind == GraphicsCommand::Kind::BeginFill && c.color == 0xFFFFFF) whiteFill = true;
        if (c.kind == GraphicsCommand::Kind::LineStyle && c.color == 0 && c.args[0] == 2) blackLine = true;
        // Centre and radius are all half of kSize, so the circle exactly fills its square.
        if (c.kind == GraphicsCommand::Kind::DrawCircle)
            circle = c.args == std::vector<double>{BtnBack_sym::kSize / 2, BtnBack_sym::kSize / 2, BtnBack_sym::kSize / 2};
    }
    EXPECT_TRUE(whiteFill && blackLine && circle);
    // The last child is drawn on top of the others.
    EXPECT_EQ(b.getChildAt(b.numChildren() - 1), b.disc());
    // The tint is set on the disc as a whole; its drawing commands are not rewritten.
    b.setBackcolor(0x2F6F8F);
    EXPECT_EQ(b.disc()->colorTint(), 0x2F6F8Fu);
}

class SmallControlsTest : public ScreensTest {};

TEST_F(SmallControlsTest, ExitMarkSendsTheHoldersNameOnceOnTheStage) {
    auto holder = std::make_shared<Sprite>();
    // The mark sends the name of its parent, so the holder's name is what tells the receiver which
    // view to close.
    holder->setName("schlaf_mc");
    auto mark = std::make_shared<exit_sym>();
    holder->addChild(mark);
    std::vector<std::pair<std::string, Value>> sent;
    mark->signal.add([&](const std::string& ch, const Value& rec) { sent.emplace_back(ch, rec); });
    mark->dispatchTap();  // not on the stage yet: no listener
    EXPECT_TRUE(sent.empty());
    // Adding the holder puts the mark on the stage too, and from then on its taps are heard.
    stage->addChild(holder);
    mark->dispatchTap();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "fromExit");
    EXPECT_EQ(sent[0].second.get("key").asText(), "EXIT");
    // The value is "Exit ", with the space, followed by the holder's name; receivers that compare
    // the text depend on this form.
    EXPECT_EQ(sent[0].second.get("value").asText(), "Exit schlaf_mc");
}

TEST_F(SmallControlsTest, BleStopStartsHiddenOnFrameOneAndATapShowsFrameTwo) {
    auto b = std::make_shared<BleStop_btn>();
    EXPECT_FALSE(b->visible());
    EXPECT_EQ(b->currentFrame(), 1);
    // Made visible first because the button starts hidden and the tap goes through the stage's
    // pointer input.
    b->setVisible(true);
    stage->addChild(b);
    // The button is a direct child of the stage, so its own position plus 32 is a stage coordinate
    // inside it.
    stage->pointerDown(b->x() + 32, b->y() + 32);
    stage->pointerUp(b->x() + 32, b->y() + 32);
    EXPECT_EQ(b->currentFrame(), 2);
}

TEST_F(SmallControlsTest, LoadingHidesFiveSecondsAfterTheFirstTimedText) {
    Loading_sym l;
    l.setOutText("Bitte warten");
    EXPECT_EQ(l.out_txt()->text(), "Bitte warten");
    EXPECT_EQ(l.out_txt()->getTextFormat().font, "AvenirHeavy");
    EXPECT_EQ(l.out_txt()->getTextFormat().color, 0x999999u);
    l.setOutTextMitTimer("eins");
    advance(3000);
    // The second text replaces the first but does not restart the countdown: 3000 + 1999 ms is
    // still visible, and one more millisecond reaches the 5000 counted from "eins".
    l.setOutTextMitTimer("zwei");
    advance(1999);
    EXPECT_TRUE(l.visible());
    advance(1);
    EXPECT_FALSE(l.visible());
    EXPECT_EQ(l.out_txt()->text(), "zwei");
    EXPECT_FALSE(l.timerRunning());
    l.setVisible(true);
    // The earlier countdown is used up, so showing the symbol again by hand does not hide it
    // later.
    advance(10000);
    EXPECT_TRUE(l.visible());  // stays until the next timed text
}

TEST_F(SmallControlsTest, ScanButtonTakesTheLanguageFontAndTheKeysText) {
    fillTexts({"Haben Mivra"}, "GE");
    Scan_sym s;
    s.setText("Haben Mivra", &texts);
    EXPECT_EQ(s.label_txt()->text(), "de:Haben Mivra");
    // Only the language changes, not the loaded texts, so the font follows the new language while
    // the lookup finds nothing for it.
    texts.setLanguage("KO");
    s.setText("Haben Mivra", &texts);
    EXPECT_EQ(s.label_txt()->getTextFormat().font, "myKO");
    EXPECT_EQ(s.label_txt()->text(), "Haben Mivra");  // no Korean text: the key itself
    EXPECT_EQ(s.label_txt()->getTextFormat().size, 20);
}

TEST(WaveTest, SetColorTintsTheWave) {
    Welle_blau_sym w;
    // The colour is passed on to the inner shape, not set on the symbol itself.
    w.setColor(0x4F6D5A);
    EXPECT_EQ(w.geschwungen_mc()->colorTint(), 0x4F6D5Au);
    backHolder_sym back;
    EXPECT_FALSE(back.visible());
}

}  // namespace
}  // namespace mivra
