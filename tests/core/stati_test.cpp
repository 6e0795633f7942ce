/*
 * Checks the status registry through the console text it produces. Its setters store a value and,
 * while showStati is on, most of the statuses tried here print an eight-line block that also draws
 * on the stored settings object once one is given. Setters that pass a value on to that object
 * follow another rule and trace a single line whatever the switch says. Each test starts from
 * fresh singletons with the console captured.
 */
#include <gtest/gtest.h>

#include "core/my_shared_object.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class StatiTest : public test::VirtualClockTest {
protected:
    // The comma expression resets the registry before the reference is bound; a reset after this
    // point would leave stati referring to the dropped instance.
    StatiTest() : stati((Stati::resetInstance(), Stati::getInstance())) {
        MySharedObject::resetInstance();
        UserTrace::resetInstance();
        UserTrace::getInstance().setConsole(true);
        UserTrace::getInstance().setConsoleSink([this](const std::string& l) {
            // Keeps the text behind the tag. For a line without " >> ", find gives npos and npos +
            // 4 wraps to 3, so the first three characters are cut; such lines have to be checked
            // through tags, which holds them whole.
            lines.push_back(l.substr(l.find(" >> ") + 4));
            tags.push_back(l);
        });
    }
    ~StatiTest() override {
        // The console sink captures this, so UserTrace is reset in the destructor body, while both
        // vectors still exist.
        Stati::resetInstance();
        MySharedObject::resetInstance();
        UserTrace::resetInstance();
    }
    Stati& stati;
    std::vector<std::string> lines;
    std::vector<std::string> tags;
};

TEST_F(StatiTest, StartValues) {
    EXPECT_EQ(stati.appStatus(), "NEWNOINIT");
    EXPECT_EQ(stati.windowStatus(), "APPFORGROUND");
    EXPECT_EQ(stati.semaphoreStatus(), "RNDDEFAULT");
    EXPECT_EQ(stati.progOrigin(), "AS");
    EXPECT_TRUE(stati.correctxmlversion());
    EXPECT_FALSE(stati.rndStatusConfirmed());
    EXPECT_FALSE(stati.eol());
    EXPECT_FALSE(stati.Systemsprache().has_value());
    EXPECT_EQ(stati.outxmlSchemaVersion(), 1);
    EXPECT_EQ(Stati::CONNECTED, "CONNECTED");
    stati.setAppStatus("ANYTHING");  // a slot takes any text
    EXPECT_EQ(stati.appStatus(), "ANYTHING");
}

TEST_F(StatiTest, BlockOnlyWhileShowStatiAndNeverForBattery) {
    stati.setProgStatus(Stati::XMLLOADED);
    EXPECT_TRUE(lines.empty());
    stati.setShowStati(true);
    stati.setBatteryStatus(Stati::BATTERYLOADING);
    EXPECT_TRUE(lines.empty());
    // Values set silently are stored all the same: this block shows XMLLOADED from before the
    // switch went on and BATTERYLOADING from the setter that prints nothing.
    stati.setAppStatus(Stati::PLAYOK);
    ASSERT_EQ(lines.size(), 8u);
    for (const auto& t : tags) EXPECT_NE(t.find(" 64.3 Stati_package Stati.protoTrace >> "), std::string::npos);
    // No stored object given yet: the fallbacks of lines 3, 6 and 7.
    const std::vector<std::string> expected = {
        "A" + std::string(86, '+'),
        "Status Wechsel: AppStat:PLAYOK",
        "Disclaimer: undefined adress: undefined adress_B: undefined Language: undefined Beginner: undefined Grid: undefined",
        "Semaphore: RNDDEFAULT programmString: undefined",
        "AppStat: PLAYOK  PrgStat: XMLLOADED Window: APPFORGROUND Battery: BATTERYLOADING",
        "SockStat: NEWNOINIT  BtStat: NEWNOINIT GallStat:  NEWNOINIT Anzahl Kanäle: 0 Modus:1 Sound:true",
        "Notificationt: true",
        "E" + std::string(86, '+'),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines[0].size(), 87u);
}

TEST_F(StatiTest, BlockReadsTheGivenStoredObject) {
    auto& so = MySharedObject::getInstance();
    so.setAddress("AA:BB:CC:DD:EE:FF");
    so.setLanguage("GE");
    // Removing the key from the live record turns the block's Sound to false, against the true
    // printed when no object was given. In the same way adress_B changes from undefined to null
    // and the channel count from 0 to 1.
    so.savedValue().remove("sound");
    stati.setShowStati(true);
    // The switch is already on, so handing over the object prints a block itself, under the tag
    // 64.4 instead of 64.3.
    stati.setSoStatus(so.SO());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_NE(tags[1].find("64.4 Stati_package Stati.protoTraceSoStat >> Status Wechsel SoStat"), std::string::npos);
    EXPECT_EQ(lines[2], "Disclaimer: undefined adress: AA:BB:CC:DD:EE:FF adress_B: null Language: GE Beginner: undefined Grid: undefined");
    EXPECT_EQ(lines[5], "SockStat: NEWNOINIT  BtStat: NEWNOINIT GallStat:  NEWNOINIT Anzahl Kanäle: 1 Modus:1 Sound:false");

    lines.clear();
    stati.setWindowStatus(Stati::APPBACKGROUND);
    EXPECT_EQ(lines[1], "Status Wechsel: window: :APPBACKGROUND");
}

TEST_F(StatiTest, PassThroughsTraceWhateverShowStatiSays) {
    auto& so = MySharedObject::getInstance();
    // Reading the address creates the record, so the setters below have one to write into.
    so.address();
    stati.setSoStatus(so.SO());
    stati.setNotification(false);
    stati.setRunmode(2);
    stati.setAppVersion("2.1.6.2732");  // no line for the version
    EXPECT_EQ(lines, (std::vector<std::string>{"set notification: false", "set Runmode: 2"}));
    EXPECT_EQ(so.savedValue().get("appVersion"), Value("2.1.6.2732"));
}

TEST_F(StatiTest, PrintSumArrayWritesItsLineAndTheHeader) {
    stati.printSumArray();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_NE(tags[0].find("64.56 Stati_package Stati.printSumArray >> printSumArray"), std::string::npos);
    EXPECT_EQ(tags[1], "nr;time;app;prog;socket;gallery;blueTooth;visibility;hash;");  // the empty summary's header
}

}  // namespace
}  // namespace mivra
