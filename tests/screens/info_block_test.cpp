// The information block: values for one or two devices and the captions.

#include <gtest/gtest.h>

#include "screens/back_shape.h"
#include "screens/info_block_sym.h"
#include "screens_fixture.h"

namespace mivra {
namespace {

// Fills the information block from one flat version list and compares its fields for one device,
// two devices and a count of zero, then checks the drawn outline of a background column. The list
// is read by position, so the order of these entries matters: 0 is the runtime, 1 the app version,
// 5 and 6 the programme configuration, and 7 to 10 hold the addresses and the second device's
// values. The device count comes from the shared object and must be set before init, which reads
// it while filling the fields.
const std::vector<std::string> kVersions = {"Linux 6.1", "2.4.0", "ANE 1.3", "FW-A", "GEN-A", "47",
                                            "Mivra_Default_Config", "AA:BB:CC:DD:EE:01", "AA:BB:CC:DD:EE:02",
                                            "FW-B", "GEN-B"};

class InfoBlockTest : public test::ScreensTest {
protected:
    InfoBlockTest() {
        fillTexts({"Informationen", "Software", "App Version", "Prog.Konfiguration", "Edition", "Runtime", "ANE",
                   "Hardware", "Seriennummer", "Generator", "Revision"});
        // This address differs from both addresses in the list, so a test can tell which source
        // the block used.
        MySharedObject::getInstance().setAddress("11:22:33:44:55:66");
    }
    std::string text(const std::string& name) { return block.field(name)->text(); }
    InfoBlock_sym block;
};

// With one device the serial number comes from the shared object, not from entry 7 of the list.
TEST_F(InfoBlockTest, OneDeviceShowsTheStoredAddressAndDeviceAValues) {
    EXPECT_FALSE(block.visible());
    MySharedObject::getInstance().setKanal(1);
    block.init(kVersions, &texts);
    EXPECT_EQ(text("APP_txt"), "2.4.0");
    EXPECT_EQ(text("KONFIG_txt"), "47");
    EXPECT_EQ(text("ART_txt"), "Mivra_Default_Config");
    EXPECT_EQ(text("RT_txt"), "Linux 6.1");
    EXPECT_EQ(text("ANE_txt"), "ANE 1.3");
    EXPECT_EQ(text("SYSTEMID_txt"), "11:22:33:44:55:66");
    EXPECT_EQ(text("GENERATOR_txt"), "GEN-A");
    EXPECT_EQ(text("FIRMWARE_txt"), "FW-A");
    EXPECT_EQ(text("label_txt"), "de:Informationen");
    // The key has no colon; the block adds it after the lookup, here and for the hardware heading,
    // but not for the serial number caption.
    EXPECT_EQ(text("SoftwareBez_txt"), "de:Software:");
    EXPECT_EQ(text("HardwareBez_txt"), "de:Hardware:");
    EXPECT_EQ(text("SYSTEMIDBez_txt"), "de:Seriennummer");
    EXPECT_EQ(block.field("label_txt")->getTextFormat().size, 22);
    EXPECT_EQ(block.field("SoftwareBez_txt")->getTextFormat().font, "AvenirHeavy");
    EXPECT_EQ(block.field("APPBez_txt")->getTextFormat().size, 16);
}

TEST_F(InfoBlockTest, TwoDevicesShowPairsAndOtherCountsLeaveHardwareEmpty) {
    MySharedObject::getInstance().setKanal(2);
    block.init(kVersions, &texts);
    EXPECT_EQ(text("SYSTEMID_txt"), " A= AA:BB:CC:DD:EE:01 B= AA:BB:CC:DD:EE:02");
    EXPECT_EQ(text("GENERATOR_txt"), "A= GEN-A B= GEN-B");
    EXPECT_EQ(text("FIRMWARE_txt"), "A= FW-A B= FW-B");

    // The same block is filled again, so the pairs from the two-device run must be cleared and not
    // merely left unset.
    MySharedObject::getInstance().setKanal(0);
    texts.setLanguage("EN");
    block.init({"rt", "9.9"}, &texts);  // a short list: missing entries are empty
    EXPECT_EQ(text("APP_txt"), "9.9");
    EXPECT_EQ(text("KONFIG_txt"), "");
    EXPECT_EQ(text("SYSTEMID_txt"), "");
    EXPECT_EQ(text("GENERATOR_txt"), "");
    EXPECT_EQ(text("APPBez_txt"), "en:App Version");
}

TEST_F(InfoBlockTest, WithoutALookupTheCaptionsStayEmpty) {
    MySharedObject::getInstance().setKanal(1);
    block.init(kVersions, &texts);
    // The first init has set the captions, so this one must empty them; the values do not depend
    // on the lookup and stay.
    block.init(kVersions, nullptr);
    EXPECT_EQ(text("label_txt"), "");
    EXPECT_EQ(text("APP_txt"), "2.4.0");
}

TEST(BackShapeTest, ThirdColumnFillsItsPageUnderTheWave) {
    BackShape s;
    s.draw(0x2F6F8F, 3, -60);
    const auto b = s.graphics().bounds();
    // Columns are counted from 1 and are 480 wide: column 3 starts at (3 - 1) * 480 = 960 and ends
    // at 1440.
    EXPECT_EQ(b.left(), 960);
    EXPECT_EQ(b.right(), 1440);
    EXPECT_EQ(b.bottom(), 660);
    const auto& c = s.graphics().commands();
    // Stops the test before the indexed reads below if the shape drew too little.
    ASSERT_GE(c.size(), 7u);
    EXPECT_EQ(c[0].kind, GraphicsCommand::Kind::BeginFill);
    EXPECT_EQ(c[0].color, 0x2F6F8Fu);
    EXPECT_EQ(c[0].alpha, 1);
    EXPECT_EQ(c[1].args, (std::vector<double>{960, -50}));
    // Each curve lists its control point, then its end point. The two curves split the 480 width
    // into quarters of 120 and meet at x 1200, first bulging up to a control point at -85, then
    // down to one at -25.
    EXPECT_EQ(c[2].args, (std::vector<double>{1080, -85, 1200, -50}));
    EXPECT_EQ(c[3].args, (std::vector<double>{1320, -25, 1440, -50}));
}

}  // namespace
}  // namespace mivra
