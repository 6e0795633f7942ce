// A programme run: the rules and tables of start, answers and resynchronisation, and the
// paths that the scenarios can't reach by taps (a stop while a poll answer is outstanding, a
// takeover of the device's state, the firmware check, time-outs from error frames).
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "catalogue/programme.h"
#include "core/alert_sym.h"
#include "core/app_events.h"
#include "core/my_shared_object.h"
#include "device/device.h"
#include "screens/dyn_button_sym.h"
#include "screens/header_sym.h"
#include "screens/hilfe.h"
#include "screens/image_holder_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/new_navi_sym.h"
#include "screens/radar_sym.h"
#include "screens/small_controls.h"
#include "screens/stepping_sym.h"
#include "service/service_sym.h"
#include "service/service_sym_handler.h"
#include "sim/sim_device.h"

namespace mivra::test {
namespace {

TEST(RunRules, BatteryRescaleOfGeneratorFirmware226) {
    // The pairs fit two linear bands, rounded: 30..100 is stretched to 0..100 and 130..200 to
    // 100..200. So 65 gives (65 - 30) / 70 * 100 = 50, and 131 gives 100 + 1 / 70 * 100, rounded
    // to 101. Below 30 the result stays at 0, above 200 it stays at 200.
    const std::pair<int, int> rows[] = {{0, 0},     {30, 0},    {65, 50},   {99, 99},   {100, 100},
                                        {131, 101}, {170, 157}, {200, 200}, {230, 200}, {29, 0}};
    for (const auto& [in, out] : rows) EXPECT_EQ(Main::rescaleBattery(in), out) << in;
}

TEST(RunRules, RingAngleContactColourAndUtcDate) {
    // With 300 of 1200 left, three quarters are done: (1 - 300 / 1200) * 360 = 270. A duration of
    // 0 must give 0 and not reach the division.
    EXPECT_EQ(Main::haltedRingAngle(300, 1200), 270);
    EXPECT_EQ(Main::haltedRingAngle(0, 0), 0);
    // The threshold lies between 30 and 31: 30 itself still gets the dark colour.
    EXPECT_EQ(Main::contactColour(31), 0xFFFFFFu);
    EXPECT_EQ(Main::contactColour(30), 0x000000u);
    // 2025-12-31 23:59:59 UTC and 2000-03-01 00:00:00 UTC.
    const auto a = Main::utcDate(1767225599000.0);
    EXPECT_EQ(a.day, 31);
    // Months are expected to count from 1, unlike those of the C library's tm. The year is
    // compared by its last two digits only.
    EXPECT_EQ(a.month, 12);
    EXPECT_EQ(a.year % 100, 25);
    const auto b = Main::utcDate(951868800000.0);
    EXPECT_EQ(b.day, 1);
    EXPECT_EQ(b.month, 3);
    EXPECT_EQ(b.year % 100, 0);
}

class RunTest : public AppTest {
protected:
    // A stored device, connected, start page 2 confirmed.
    Main& connected(AssemblyOptions o = stored()) {
        Main& m = start(o);
        advance(6000);
        m.setSeite2BestaetigtTrue();
        return m;
    }
    // Looks the button up in the current gallery, so it needs a start that has built the screen
    // set.
    std::shared_ptr<dynButton_sym> button(const std::string& name) { return main().gallery_items->button(name); }
    // Starts a programme as the dialog's Start does and lets it run.
    void run(const std::string& name) {
        // The tap has to come first: the answer that follows holds only the dialog's word and
        // doesn't name a programme. The 4000 outlast the start delay, which the test with two
        // starts puts at more than 900.
        main().mc_clicked(button(name));
        main().interpretStringEvent(Value::record({{"value", Value(Main::HILFE_OK)}}));
        advance(4000);
    }
    std::vector<int> codes(const std::string& which = "A") { return app->device(which)->commandCodes(); }
    int count(int code, const std::string& which = "A") {
        // The list is kept in a local because codes() returns a new vector each time; begin and
        // end from two calls would belong to different vectors.
        const auto c = codes(which);
        return static_cast<int>(std::count(c.begin(), c.end(), code));
    }
    // Builds the text form of a device answer: {0x0C, 0, 0, 0x1E} becomes "0C,00,00,1E". Values
    // must lie in 0..255, so that two digits and the terminator fit into hex.
    static std::string answer(std::initializer_list<int> bytes) {
        std::string out;
        int i = 0;
        for (int b : bytes) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", b);
            out += (i++ ? "," : "") + std::string(hex);
        }
        return out;
    }
};

TEST_F(RunTest, AnswerCodeOfOneOrTwoDevicesByRunMode) {
    Main& m = connected();
    auto& so = MySharedObject::getInstance();
    struct Row {
        int runmode;
        const char* a;
        const char* b;
        std::optional<std::string> code;
    };
    // In run mode 1 device A's code counts alone. In run mode 2 the higher code wins, whichever
    // device sent it: 07 and 03 give 07. In run mode 3 both codes must be equal, and 06 with 08
    // gives no code at all. An empty second answer leaves A's code in modes 1 and 2.
    const Row rows[] = {
        {2, "03", "06", "06"}, {2, "06", "08", "08"}, {2, "03", "03", "03"}, {2, "07", "03", "07"},
        {1, "03", "07", "03"}, {1, "06", "", "06"},   {2, "06", "", "06"},   {3, "06", "08", std::nullopt},
        {3, "06", "06", "06"},
    };
    for (const auto& r : rows) {
        so.setRunmode(r.runmode);
        // An empty b stays an empty string and does not become ",00,00", because the row stands
        // for a second device without an answer.
        const std::string b = *r.b ? std::string(r.b) + ",00,00" : "";
        EXPECT_EQ(m.answerCode(std::string(r.a) + ",00,00", b), r.code) << r.runmode << " " << r.a << " " << r.b;
    }
}

TEST_F(RunTest, AStopWhileAPollAnswerIsOutstandingIsSentAtOnce) {
    Main& m = connected();
    run("harmonie_mc");
    ASSERT_EQ(count(6), 1);
    // The flag is set by hand, since taps can't time a stop to fall between a poll and its answer.
    m.rssiPending = true;
    m.interpretStringEvent(Value::record({{"value", Value("Exit harmonie_mc")}}));
    EXPECT_TRUE(m.service_mc->alertBoxActive);
    // Ending takes two messages: the exit request only raises the question, and this answer sends
    // the stop.
    m.interpretStringEvent(Value::record({{"value", Value(Main::PROGRAMMENDE_OK)}}));
    advance(1000);
    EXPECT_TRUE(traced("rssiPending == true!!"));
    // Exactly 1 shows that the stop went out despite the outstanding answer and was not sent again
    // after it.
    EXPECT_EQ(count(7), 1);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::NAVIQUER);
    // The link's loss clears the outstanding flag.
    m.rssiPending = true;
    m.interpretStringEvent(Value::record({{"value", Value(service_sym_handler::GATT_DISCONNECTED)}}));
    EXPECT_FALSE(m.rssiPending);
}

TEST_F(RunTest, TwoStartsWithinTheDelayStartTheSecondButtonOnce) {
    Main& m = connected();
    m.starteProgramm(button("harmonie_mc"));
    advance(500);
    m.starteProgramm(button("entspannung_mc"));
    advance(900);
    // By now 1400 have passed since the first start and 900 since the second, and no start command
    // is out. The exact count of 1 further down then shows that the first start was replaced and
    // not merely queued.
    EXPECT_EQ(count(5), 0);
    advance(3000);
    EXPECT_EQ(count(5), 1);
    EXPECT_EQ(m.programmNr, m.meineProgramme->getIndexByName("entspannung_mc"));
}

TEST_F(RunTest, TakeoverOfARunningProgrammeOffersToGoOn) {
    Main& m = connected();
    run("harmonie_mc");
    const int number = m.programmNr;
    // Guards the set-up: the measurements below report this number, so the run must really have
    // set one.
    ASSERT_GT(number, 0);
    // The connection went and came back: the running button is gone, the device runs on.
    m.service_mc->killPendingMC();
    Messwerte running{};
    running[messwert::kImpedanz] = 120;
    running[messwert::kRestzeit] = 900;
    running[messwert::kGeneratorStatus] = 1;
    running[messwert::kAmplitude] = 30;
    running[messwert::kProgrammNr] = number;
    // The 20 in this byte becomes an anwendungsDauer of 1200, that is 20 * 60. With 900 left, a
    // quarter of the programme is over.
    running[messwert::kByte9] = 20;
    m.aktualisiereGUI(running, std::nullopt);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::HILFE);
    EXPECT_TRUE(m.hilfe_mc->visible());
    EXPECT_TRUE(m.hilfe_mc->weiterWeiss_btn()->visible());
    // Only the button for going on may show, since the programme already runs on the device and
    // must not be started anew.
    EXPECT_FALSE(m.hilfe_mc->OK_btn()->visible());
    EXPECT_EQ(m.anwendungsDauer, 1200);
    // Halted, it is shown halted with its ring angle and the dialog again.
    Messwerte halted = running;
    // Nothing but the generator status changes, from 1 to 3, so the different progStatus follows
    // from this value alone.
    halted[messwert::kGeneratorStatus] = 3;
    m.aktualisiereGUI(halted, std::nullopt);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::HILFE);
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PAUSEOK);
    // The next test sees a stop within 1500 for a programme the app doesn't own. Silence for 2000
    // therefore shows that this one was accepted as its own.
    advance(2000);
    EXPECT_EQ(count(7), 0);
}

TEST_F(RunTest, AForeignProgrammeIsStoppedASecondLater) {
    Main& m = connected();
    run("harmonie_mc");
    // The number reported below is the same as in the run. What makes the programme foreign is
    // that the app's stored programme text is now empty; the takeover test above leaves it in
    // place.
    MySharedObject::getInstance().setProgrammString("");
    m.service_mc->killPendingMC();
    Messwerte running{};
    running[messwert::kGeneratorStatus] = 1;
    running[messwert::kProgrammNr] = m.programmNr;
    running[messwert::kByte9] = 20;
    m.aktualisiereGUI(running, std::nullopt);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::PLAYOK);
    // The stop is delayed: the screen first shows the programme as playing, and the command
    // follows after the wait.
    EXPECT_EQ(count(7), 0);
    advance(1500);
    EXPECT_EQ(count(7), 1);
}

TEST_F(RunTest, FirmwareCheckByMaskLengthAndGeneratorFirmware) {
    Main& m = connected();
    pugi::xml_node mask = m.meineProgramme->progsXML.document_element().child("mask");
    // A pugixml node is a handle, so this writes into the loaded catalogue itself. The mask's
    // content is all ones because the rows vary only its length.
    auto setMask = [&mask](std::size_t n) { mask.text().set(std::string(n, '1').c_str()); };
    device* engine = m.service_mc->myservice_sym_handler.ArrayDevices(AssemblyOptions::kDeviceA);
    ASSERT_NE(engine, nullptr);
    struct Row {
        const char* firmware;
        std::size_t mask;
        int number;
        bool ok;
    };
    // In these rows a number is refused only if three things meet: a mask of 255 characters, a
    // number of 255 or more, and a firmware that is 224 or unknown. 254 passes, a mask of 254
    // characters lets even 300 pass, and so does firmware 225.
    const Row rows[] = {{"224", 255, 254, true}, {"224", 255, 255, false}, {"224", 254, 300, true},
                        {"", 255, 255, false},   {"225", 255, 300, true}};
    for (const auto& r : rows) {
        engine->DeviceInfo.generatorfirmware = r.firmware;
        setMask(r.mask);
        EXPECT_EQ(m.firmwareXmlCheck(r.number), r.ok) << r.firmware << " " << r.mask << " " << r.number;
    }
}

TEST_F(RunTest, VersionReportAsksForNewerGeneratorsWithTwoDevices) {
    AssemblyOptions o = stored();
    o.devices = 2;
    Main& m = connected(o);
    ASSERT_EQ(Stati::getInstance().modus(), 2);
    // Only device A gets the old version; one outdated generator of the pair is enough for the
    // alert.
    m.service_mc->myservice_sym_handler.ArrayDevices(AssemblyOptions::kDeviceA)->DeviceInfo.generatorfirmware = "216";
    m.interpretStringEvent(Value::record({{"value", Value(service_sym_handler::FIRMWARE_GENERATOR)}}));
    EXPECT_TRUE(m.alert_mc->visible());
}

TEST_F(RunTest, ErrorFramesShowAsTimeOutsThenABrokenLink) {
    Main& m = connected();
    app->device("A")->answerWithErrorFrames(3);
    // Cleared so that the two trace lines checked below can only come from this read and not from
    // start-up.
    traces.clear();
    m.service_mc->ReadMesswerte();
    advance(10000);
    EXPECT_TRUE(traced("Timeout Timer Single Prot!"));
    EXPECT_TRUE(traced(service_sym_handler::VERBINDUNG_DEFEKT));
    // The broken-link view: no header, no gallery, the radar, and the reconnection asked for.
    EXPECT_FALSE(m.header_mc->visible());
    EXPECT_FALSE(m.gallery_items->visible());
    EXPECT_TRUE(m.radar_mc->visible());
    EXPECT_TRUE(m.notRSSIReason);
    // The reconnect limit: the rescan offered, paging held.
    m.sliding = false;
    m.interpretStringEvent(Value::record({{"value", Value(device::MAXRECONNECTS_REACHED)}}));
    EXPECT_TRUE(m.sliding);
    EXPECT_TRUE(m.reScanBut_mc->visible());
}

TEST_F(RunTest, IntensityAnswersShowTheirHexadecimalValue) {
    Main& m = connected();
    run("harmonie_mc");
    // A device's answer ends with its address and a carriage return; the code and value stand in
    // front of it.
    const std::string address = "," + AssemblyOptions::kDeviceA + "\r";
    auto answerRecord = [&](int code, int value) {
        return Value::record({{"key", Value("COMMANDO")},
                              {"deviceA", Value::record({{"value", Value(answer({code, 0, 0, value}) + address)}})},
                              {"protokoll_error", Value(false)}});
    };
    // The value is the fourth byte, read as hexadecimal: 1E is 16 + 14 = 30. FF below must give
    // 255, the top of the byte, and no negative number.
    m.interpretStringEvent(answerRecord(0x0C, 0x1E));
    EXPECT_EQ(m.aktuelleIntensitaet, 30);
    m.interpretStringEvent(answerRecord(0x0D, 0xFF));
    EXPECT_EQ(m.aktuelleIntensitaet, 255);
    // A faulty pair changes nothing.
    Value faulty = answerRecord(0x0C, 0x10);
    faulty.set("protokoll_error", Value(true));
    m.interpretStringEvent(faulty);
    EXPECT_EQ(m.aktuelleIntensitaet, 255);
}

}  // namespace
}  // namespace mivra::test

namespace mivra::test {
namespace {

TEST_F(RunTest, BluetoothOffPowersTheDeviceOffAndTheRadarSaysSo) {
    Main& m = connected();
    traces.clear();
    m.interpretStringEvent(Value::record({{"value", Value(Main::BLESTOP_OK)}}));
    // The flag is already set before the device goes off. The link loss that follows is thus known
    // to be wanted, and the radar explains it in place of a rescan offer.
    EXPECT_TRUE(m.blestop_bln);
    advance(3000);
    EXPECT_TRUE(app->device("A")->poweredOff());
    EXPECT_TRUE(traced(service_sym_handler::GATT_DISCONNECTED));
    EXPECT_FALSE(m.reScanBut_mc->visible());
    EXPECT_TRUE(m.radar_mc->visible());
    EXPECT_TRUE(m.radar_mc->radar_mc_txt()->visible());
    EXPECT_EQ(m.radar_mc->radar_mc_txt()->text(), m.myError->getGuiText("MivraBluetoothChipOff"));
}

TEST_F(RunTest, WithoutBluetoothOffTheLinkLossOffersTheRescan) {
    Main& m = connected();
    // The same link loss as above, but begun by the device: blestop_bln stays false, and this time
    // the rescan is offered.
    app->device("A")->powerOff();
    advance(1000);
    EXPECT_FALSE(m.blestop_bln);
    EXPECT_TRUE(m.reScanBut_mc->visible());
}

TEST_F(RunTest, TheBluetoothOffButtonFollowsTheFirmware) {
    struct Row {
        const char* firmware;
        bool shown;
    };
    // The third part decides before the fourth: 15 with 111 shows the button, 14 with 200 does
    // not, although 200 is the larger number.
    for (const Row& r : {Row{"1.6.15.111", true}, Row{"1.6.14.200", false}}) {
        SCOPED_TRACE(r.firmware);
        AssemblyOptions o = stored();
        o.firmware = r.firmware;
        Main& m = connected(o);
        run("harmonie_mc");
        EXPECT_EQ(m.bleStopButton->visible(), r.shown);
        // Each pass needs a new start, because the firmware is given to the assembly as a start
        // option.
        restart();
    }
}

TEST_F(RunTest, AHeldTherapistRequestIsServedOnceOrDroppedWhenTheUserMovesOn) {
    Main& m = connected();
    auto& stati = Stati::getInstance();
    Messwerte idle{};
    idle[messwert::kProgrammNr] = 1;
    stati.setSemaphoreStatus(Stati::RNDTHERAPEUT);
    m.aktualisiereGUI(idle, std::nullopt);
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    EXPECT_EQ(stati.appStatus(), Stati::THERAPEUTENTAN);
    EXPECT_TRUE(m.therapeuthenTan_mc->visible());
    // Asked again, but the user opens a programme before the answer: it never opens later.
    m.therapeuthenTan_mc->setVisible(false);
    stati.setSemaphoreStatus(Stati::RNDTHERAPEUT);
    m.mc_clicked(button("harmonie_mc"));
    // The tap itself drops the request; the idle answer after it then finds nothing to serve.
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    m.aktualisiereGUI(idle, std::nullopt);
    EXPECT_FALSE(m.therapeuthenTan_mc->visible());
    // Nor when the user goes back, or on to a page of the gallery, before the answer.
    stati.setSemaphoreStatus(Stati::RNDEINSTELLUNGEN);
    m.backToNewNavi_mcHandler();
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    stati.setSemaphoreStatus(Stati::RNDTHERAPEUT);
    myDataEvent row(myDataEvent::TYPE, true, true, "First_rowClicked:", "0");
    m.service_mc->dispatchEvent(row);
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    m.aktualisiereGUI(idle, std::nullopt);
    EXPECT_FALSE(m.therapeuthenTan_mc->visible());
}

TEST_F(RunTest, AHeldSettingsRequestOpensOverTheMenuAndIsRefusedWhileAProgrammeIsPending) {
    Main& m = connected();
    auto& stati = Stati::getInstance();
    Messwerte idle{};
    idle[messwert::kProgrammNr] = 1;
    // The idle answer brings the main menu back; the settings open over it all the same.
    stati.setSemaphoreStatus(Stati::RNDEINSTELLUNGEN);
    m.aktualisiereGUI(idle, std::nullopt);
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    EXPECT_TRUE(m.soMain_mc->visible());
    EXPECT_FALSE(m.newNavi_mc->visible());
    EXPECT_FALSE(m.backToNewNavi_mc->visible());
    // Shut again, so that the refused request below is judged from a closed dialog.
    m.soMain_mc->closeSODialog();
    // With a programme button pending the dialog stays shut and back stays to leave by.
    m.service_mc->pending_mc = std::make_shared<dynButton_sym>();
    stati.setSemaphoreStatus(Stati::RNDEINSTELLUNGEN);
    m.aktualisiereGUI(idle, std::nullopt);
    m.service_mc->pending_mc.reset();
    // A refused request is used up as well and isn't kept for a later answer.
    EXPECT_EQ(stati.semaphoreStatus(), Stati::RNDDEFAULT);
    EXPECT_FALSE(m.soMain_mc->visible());
    EXPECT_TRUE(m.backToNewNavi_mc->visible());
    EXPECT_TRUE(traced("doBtLeService: writeerror"));
}

TEST_F(RunTest, AnAcceptedAddressReadsItsCatalogueCopyAndAPageRowOpensItsPage) {
    Main& m = connected();
    traces.clear();
    myDataEvent connect(myDataEvent::TYPE, true, true, service_sym::CONNECTBUTTON, AssemblyOptions::kDeviceA);
    m.service_mc->dispatchEvent(connect);
    // The state changes within the dispatch, while the catalogue copy is read only as time moves
    // on.
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::HAVEVALIDADRESS);
    advance(3000);
    EXPECT_TRUE(traced(Programme::XML_GELADEN));
    myDataEvent row(myDataEvent::TYPE, true, true, "First_rowClicked:", "2");
    m.service_mc->dispatchEvent(row);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::NAVIQUER);
    // Rows count from 0 and gallery items from 1, so row 2 is item 3.
    EXPECT_EQ(m.currentGalleryItem, 3);
    EXPECT_EQ(m.gallery_items->x(), -960);
}

TEST_F(RunTest, OldFirmwareCannotSwitchBluetoothOff) {
    Main& m = connected();
    // The refusal has two effects: the button goes away and an alert tells the user.
    m.interpretStringEvent(Value::record({{"value", Value(Main::CONFIG_BLESWITCH_NOK)}}));
    EXPECT_FALSE(m.bleStopButton->visible());
    EXPECT_TRUE(m.alert_mc->visible());
}

}  // namespace
}  // namespace mivra::test
