// The scan radar: running and stopped, its title and its status line.

#include <gtest/gtest.h>

#include "screens/radar_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Runs the scan radar on a stage under the virtual clock and reads back what it shows. Starting
// shows the screen and its turning hand and hides the status line; stopping hides the animation
// but leaves the title. Setting the status text does not show it, so the caller has to do that
// separately.
class RadarTest : public test::ScreensTest {
protected:
    RadarTest() {
        fillTexts({"radarTitel", "MivraBluetoothChipOff"});
        stage->addChild(r);
        stage->tick();
    }
    std::shared_ptr<radar_sym> r = std::make_shared<radar_sym>();
};

TEST_F(RadarTest, RunsAndStopsKeepingItsTexts) {
    EXPECT_FALSE(r->radar_mc_txt()->visible());
    r->setErrorStrings(&texts);
    EXPECT_EQ(r->radarTitel_txt()->text(), "de:radarTitel");

    // Hidden first, so that the visibility checked below can come only from startRadar.
    r->setVisible(false);
    r->startRadar();
    EXPECT_TRUE(r->visible());
    EXPECT_TRUE(r->radar_Scanseite()->visible());
    EXPECT_TRUE(r->radar_Scanseite()->isPlaying());
    // Taken before the ticks, as the reference that the hand has to move away from.
    const double turned = r->radar_Scanseite()->aniZeiger()->rotation();
    stage->tick();
    stage->tick();
    EXPECT_NE(r->radar_Scanseite()->aniZeiger()->rotation(), turned);  // it plays on by itself

    r->stopRadar();
    EXPECT_FALSE(r->radar_Scanseite()->visible());
    EXPECT_FALSE(r->radar_Scanseite()->isPlaying());
    EXPECT_TRUE(r->radarTitel_txt()->visible());
    EXPECT_EQ(r->radarTitel_txt()->text(), "de:radarTitel");
}

TEST_F(RadarTest, TheStatusLineShowsOnlyWhenTheCallerShowsItAndStartHidesIt) {
    r->setRadarText(texts.getGuiText("MivraBluetoothChipOff"));
    EXPECT_EQ(r->radar_mc_txt()->text(), "de:MivraBluetoothChipOff");
    EXPECT_FALSE(r->radar_mc_txt()->visible());
    EXPECT_FALSE(r->radar_mc_txt()->selectable());
    r->radar_mc_txt()->setVisible(true);
    // An empty title is accepted and clears the text instead of keeping the old one.
    r->setTexte("");
    EXPECT_EQ(r->radarTitel_txt()->text(), "");
    r->setRadarText("again");
    EXPECT_TRUE(r->radar_mc_txt()->visible());  // the new line keeps the old one's visibility
    // Starts with the status line showing, so the check below proves that the start hides it.
    r->startRadar();
    EXPECT_FALSE(r->radar_mc_txt()->visible());
}

}  // namespace
}  // namespace mivra
