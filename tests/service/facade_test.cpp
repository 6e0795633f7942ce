// The controller facade: the power-off firmware gate, addresses and firmware of the single
// device, the reconnect preparation, the system-ID inputs around the quit question.

#include "service_fixture.h"

namespace mivra::test {
namespace {

// Connects simulated devices through the hub, then calls the screen's facade methods and compares
// their answers with the device records, the settings and the commands the devices received.
// Firmware versions are written straight into the hub's records after connecting, so the version
// checks depend on no radio traffic. Commands travel on the virtual clock and need an advance()
// before they can be read.
class FacadeTest : public ServiceTest {};

TEST_F(FacadeTest, ThePowerOffNeedsFirmwareOfAtLeastTheGateOnEveryDevice) {
    connect({kA});
    struct Case {
        const char* firmware;
        bool allowed;
    };
    const Case cases[] = {{"1.6.15.111", true}, {"1.6.16.0", true},   {"2.0.0.0", true},  {"1.6.15.110", false},
                          {"1.6.9.200", false}, {"1.6.15", false},    {"", false},        {"01.6.15.111", false}};
    for (const auto& c : cases) {
        hub().ArrayDevices(kA)->DeviceInfo.firmware = c.firmware;
        EXPECT_EQ(screen->checkCanMivraBleDisconnect(), c.allowed) << c.firmware;
    }
}

TEST_F(FacadeTest, WithTwoDevicesTheOlderFirmwareDecides) {
    addDevice(kB);
    connect({kA, kB});
    hub().ArrayDevices(kA)->DeviceInfo.firmware = "1.7.0.1";
    // The third part settles it: 14 is below 15, whatever the 999 after it. One device under the
    // gate is enough to refuse.
    hub().ArrayDevices(kB)->DeviceInfo.firmware = "1.6.14.999";
    EXPECT_FALSE(screen->checkCanMivraBleDisconnect());
    hub().ArrayDevices(kB)->DeviceInfo.firmware = "1.6.15.111";
    EXPECT_TRUE(screen->checkCanMivraBleDisconnect());
}

TEST_F(FacadeTest, FirmwareAndAddressesOfTheSingleDevice) {
    EXPECT_EQ(screen->verFirm(), "");
    EXPECT_EQ(screen->mivraStatus(), -1);
    addDevice(kB);
    connect({kA});
    EXPECT_EQ(screen->readMac(), kA);
    EXPECT_FALSE(screen->readMac_B());
    hub().ArrayDevices(kA)->DeviceInfo.firmware = "fw-A";
    EXPECT_EQ(screen->verFirm(), "fw-A");
    EXPECT_EQ(screen->verFirm_B(), "");
    // While the stored B device serves alone, its firmware is the single device's.
    hub().BLeConnect({kB});
    // Connecting takes time on the clock, and the record of the second device is used right after
    // this.
    advance(3000);
    hub().ArrayDevices(kB)->DeviceInfo.firmware = "fw-B";
    // The stored second address together with the channel swap makes verFirm() read this device
    // instead of the first.
    settings().setAddress_B(kB);
    settings().setKanalswap(true);
    EXPECT_EQ(screen->verFirm(), "fw-B");
}

TEST_F(FacadeTest, ReconnectPreparation) {
    connect({kA});
    // Starts from false so that the two calls can be told apart: without reconnect the flag is
    // left as it is, with reconnect it is set.
    screen->bltScan = false;
    screen->prepareStartReconnect(false);
    EXPECT_EQ(screen->MAXRECONNECTS, 3);
    EXPECT_FALSE(screen->RECONNECT);
    EXPECT_FALSE(screen->bltScan);
    screen->prepareStartReconnect(true);
    EXPECT_TRUE(screen->bltScan);
    EXPECT_EQ(screen->MAXRECONNECTS, 1);
    EXPECT_TRUE(screen->RECONNECT);
    // The device record must carry the same values as the screen, one attempt instead of three.
    const auto& info = hub().ArrayDevices(kA)->DeviceInfo;
    EXPECT_TRUE(info.para_RECONNECT);
    EXPECT_EQ(info.para_MAXRECONNECTS, 1);
}

TEST_F(FacadeTest, CommandsGoToTheListedDevices) {
    connect({kA});
    // Connecting has already sent commands. Counting from here leaves them out.
    const std::size_t from = devA->commandCodes().size();
    screen->GeneratorStop();
    advance(500);
    screen->MivraBleDisconnectAndPowerOff();
    advance(500);
    const auto codes = codesFrom(*devA, from);
    EXPECT_EQ(codes.front(), 7);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 0x67), codes.end());
}

TEST_F(FacadeTest, InputsAroundTheQuitQuestion) {
    screen->sysIDin_txt->setVisible(true);
    // Also guards the order: a restore may come without a save before it and must then leave the
    // inputs alone.
    screen->restoreSysIDinStatus();  // nothing saved: nothing changes
    EXPECT_TRUE(screen->sysIDin_txt->visible());
    screen->saveSysIDinStatus();
    screen->sysIDin_txt->setVisible(false);
    screen->restoreSysIDinStatus();
    EXPECT_TRUE(screen->sysIDin_txt->visible());
    EXPECT_FALSE(screen->sysIDin_B_txt->visible());
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(FacadeTest, ANotificationActionWithoutARunChangesOnlyItsMark) {
    notifications().fireAction(LocalNotification::PAUSE_IDENTIFIER);
    runDue();
    EXPECT_TRUE(screen->gotSteuerungsNotification);
    // The action is marked as received, but with no run to control no message goes out.
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace mivra::test
