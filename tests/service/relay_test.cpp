// The relay of the hub's messages: what reaches the controller, and the close of the link to
// rescan, to clear the settings and to end the app.

#include "screens/kvt_shared_object_sprite.h"
#include "service_fixture.h"

namespace mivra::test {
namespace {

using H = service_sym_handler;
const std::string kFrom = service_sym::CHANNEL_FROM_SERVICE_SYM;

// Most tests here put messages on the hub's signal or call the screen directly, then compare what
// reached the controller with the full list expected.
class RelayTest : public ServiceTest {
protected:
    // Dispatches on the hub's own signal, as if the hub had reported it. The radio is left out, so
    // a test can repeat a report or send one that no device caused.
    void fromHub(const std::string& channel, const std::string& key, Value value) {
        hub().signal.dispatch(channel, signalRecord(key, std::move(value)));
    }
    // The screen's device-status words to the controller.
    std::vector<std::string> statusWords() const {
        std::vector<std::string> out;
        for (const auto& [c, r] : sent)
            if (c == kFrom && r.get("key").asText() == service_sym::KEY_DEVICESTATUS) out.push_back(r.get("value").asText());
        return out;
    }
    // How the link stands when a new device is searched for.
    enum class Link { Connected, DisconnectRefused, None };
    // "Search for a new device" while the app is ending or not: the settings are cleared once
    // the link has closed, and only the close is reported; without a link they are cleared at
    // once, and nothing is reported. No close request is left standing.
    void searchNewDevice(bool ending, Link link = Link::Connected) {
        // Without a link, the address is stored and given to the hub but nothing is connected: a
        // device is known, yet there is nothing to close.
        if (link == Link::None) {
            HubTest::store(kA, "", 1, 1);
            hub().macAdress_str = kA;
            initialize();
        } else {
            connect({kA});
        }
        // Must be in place before the word is given, since the disconnect is requested while the
        // word is handled.
        radio->faults(kA).refuseDisconnect = link == Link::DisconnectRefused;
        kvtSharedObject_sprite dialog;
        std::vector<std::string> dialogSays;
        dialog.sender.messageChanged.add([&](const std::string& m) { dialogSays.push_back(m); });
        // The screen keeps a pointer to this local dialog, so it is taken back at the end of the
        // helper, before the dialog goes out of scope.
        screen->setSO(&dialog);
        if (ending) screen->setAppEndTrue();
        const int closes = radioCalls("close");
        screen->interpretString(Value(service_sym::WORD_SO_CLEAR_PRE));
        // Read before time advances: with a link the request has to wait for the close, without
        // one it is already done.
        EXPECT_EQ(screen->soClearPre, link != Link::None);
        advance(1000);
        EXPECT_FALSE(screen->soClearPre);
        EXPECT_FALSE(screen->shouldClose);
        EXPECT_EQ(dialogSays, (std::vector<std::string>{"SO_CLEAR"}));
        EXPECT_EQ(settings().address(), MySharedObject::kNoDevice);
        EXPECT_EQ(radioCalls("close"), closes + (link == Link::None ? 0 : 1));
        // The same words are expected whether or not the app is ending, so a search during the end
        // of the app must not report APP_ENDE.
        EXPECT_EQ(statusWords(), link == Link::None ? std::vector<std::string>{}
                                                    : std::vector<std::string>{service_sym::BT_CLOSE});
        screen->setSO(nullptr);
    }
};

TEST_F(RelayTest, HubMessagesReachTheControllerAsTheTableSays) {
    struct Case {
        std::string channel, key, value;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {H::kServiceSym, H::blueToothStatus, H::LISTELEER, {"ForMain|blueToothStatus|Liste_leer!"}},
        {H::kServiceSym, H::blueToothStatus, H::NODEVICEFOUND, {}},
        {H::kServiceSym, H::SCANSTATEHANDLER, H::SCANSTOPPED, {"ForMain|SCANSTATEHANDLER|Scan gestoppt"}},
        {H::kServiceSym, H::SCANSTATEHANDLER, H::SCANSTARTED, {"ForMain|SCANSTATEHANDLER|Scan gestartet"}},
        {H::kServiceSym, H::READPARAMETER, "x", {}},
        {H::kServiceSym, H::PENDING, "true", {}},
        {H::kServiceSym, H::BLEERRORS, device::DISCONNECT, {}},  // the adapter is on
        {H::kServiceSym, H::BLEERRORS, H::NOTENABLED, {kFrom + "|BLEERRORS|NOTENABLED"}},
        {H::kServiceSym, H::BLEERRORS, H::ANEINITNOK, {kFrom + "|BLEERRORS|ANEINITNOK"}},
        {H::kServiceSym, H::DEVICESTATUS, H::DISCONNECTANDCLOSE, {}},  // no close asked for
        {H::kForMain, H::CONNECT, H::MAXRECONNECTS, {"ForMain|CONNECT|MAXRECONNECTS!"}},
        {H::kErrorhandler, H::TIMEOUT, H::TIMEOUT_SINGLE, {"Errorhandler|TIMEOUT|Timeout Timer Single Prot!"}},
        {exit_sym::kChannel, "EXIT", "Exit schlaf_mc", {"ForMain|EXIT|Exit schlaf_mc"}},
        {"elsewhere", "X", "Y", {}},
    };
    connect({kA});
    // The rows run in order against one connected screen, so state left by a row carries over to
    // the next. The whole list is compared: an empty expectation means the message is held back,
    // and an extra message fails as well.
    for (const auto& c : cases) {
        sent.clear();
        fromHub(c.channel, c.key, Value(c.value));
        EXPECT_EQ(sentTexts(), c.expected) << c.channel << " " << c.key << " " << c.value;
    }
    EXPECT_FALSE(screen->mivraBack_mc->visible());  // hidden by the stopped scan
}

// The relay may send a message on with another value, but must not write it into the record it was
// handed, which still belongs to the sender.
TEST_F(RelayTest, ARecordGivenANewValueIsACopy) {
    const Value record = signalRecord(H::blueToothStatus, Value(H::LISTELEER));
    hub().signal.dispatch(H::kServiceSym, record);
    EXPECT_EQ(record.get("value").asText(), H::LISTELEER);
}

TEST_F(RelayTest, AScanOutcomeShowsTheEntryForm) {
    fromHub(H::kServiceSym, H::blueToothStatus, Value(H::ONE00DEVICEFOUND));
    EXPECT_TRUE(screen->visible());
    EXPECT_TRUE(screen->sysIDin_txt->visible());
    EXPECT_TRUE(screen->mivraBack_mc->visible());
    EXPECT_EQ(sentTexts(), (std::vector<std::string>{"ForMain|BUTTONS|radar_sym_hide"}));
}

// Same close as at the end of the app, but APP_ENDE must not follow, as the controller would take
// it for the end. The hub no longer lists the device afterwards.
TEST_F(RelayTest, ClosingTheLinkWhileTheAppGoesOnSaysOnlyBtClose) {
    connect({kA});
    screen->closeBTohneAppClose();
    advance(1000);
    EXPECT_EQ(statusWords(), (std::vector<std::string>{service_sym::BT_CLOSE}));
    EXPECT_FALSE(hub().ArrayDevices(kA));
    EXPECT_FALSE(screen->shouldClose) << "met by the close";
}

TEST_F(RelayTest, ACloseRequestClosesOnTheFirstDisconnectReportOnly) {
    connect({kA});
    // Set by hand, with no disconnect requested, so that only the two reports below can cause a
    // close. The first uses the request up and the second finds none.
    screen->shouldClose = true;
    const int before = radioCalls("close");
    fromHub(H::kServiceSym, H::DEVICESTATUS, Value(H::DISCONNECTANDCLOSE));
    fromHub(H::kServiceSym, H::DEVICESTATUS, Value(H::DISCONNECTANDCLOSE));
    EXPECT_EQ(radioCalls("close"), before + 1);
    EXPECT_FALSE(screen->shouldClose);
}

TEST_F(RelayTest, EndingTheAppSaysAppEndeAtOnceAndAgainWhenTheLinkHasClosed) {
    connect({kA});
    screen->setAppEndTrue();
    screen->disconnectAndCloseBT();
    // Checked before time advances, so this is the message given at once and not the one that
    // follows the close.
    EXPECT_EQ(sentTexts(H::kForMain).back(), "ForMain|ForMain|App Ende");
    EXPECT_FALSE(screen->shouldClose) << "the accepted disconnect asked for the close";
    advance(1000);
    // The order matters: the close of the link is reported first, the end of the app after it.
    EXPECT_EQ(statusWords(), (std::vector<std::string>{service_sym::BT_CLOSE, service_sym::APP_ENDE}));
}

TEST_F(RelayTest, SearchingANewDeviceClearsTheSettingsOnceTheLinkHasClosed) { searchNewDevice(false); }
TEST_F(RelayTest, SearchingANewDeviceWhileTheAppEndsClearsTheSettingsWithoutAppEnde) { searchNewDevice(true); }
// A refused disconnect cannot be waited for, so the close has to come without it. Still the helper
// expects exactly one close and a single BT_CLOSE.
TEST_F(RelayTest, SearchingANewDeviceWhoseDisconnectIsRefusedClosesTheLinkAtOnce) {
    searchNewDevice(false, Link::DisconnectRefused);
}

TEST_F(RelayTest, SearchingANewDeviceWithoutALinkClearsTheSettingsAtOnce) {
    searchNewDevice(false, Link::None);
    // Nothing of the search is left over for a device connected afterwards.
    connect({kA});
    const int closes = radioCalls("close");
    // A close request left standing by the search would be met by this report: the new link would
    // be closed and the address just stored would be lost.
    fromHub(H::kServiceSym, H::DEVICESTATUS, Value(H::DISCONNECTANDCLOSE));
    advance(1000);
    EXPECT_EQ(radioCalls("close"), closes);
    EXPECT_TRUE(hub().ArrayDevices(kA));
    EXPECT_EQ(settings().address(), kA);
}

TEST_F(RelayTest, ALostLinkEndsTheRunningViewAndWithTwoDevicesDisconnectsThePartner) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    auto b = run(kSchlaf);
    ASSERT_TRUE(screen->buttonExists);
    // The partner's disconnects are compared with this count, so earlier ones do not matter.
    const int before = devB->disconnects();
    devA->powerOff();
    advance(500);
    EXPECT_FALSE(screen->buttonExists);
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::STOP);
    EXPECT_GT(devB->disconnects(), before);
    // Kept in one variable, since begin and end must come from the same list. The text is searched
    // for a part because the message holds more than that word.
    const auto forMain = sentTexts(H::kForMain);
    EXPECT_NE(std::find_if(forMain.begin(), forMain.end(),
                           [](const std::string& t) { return t.find("GATT_DISCONNECTED") != std::string::npos; }),
              forMain.end());
}

}  // namespace
}  // namespace mivra::test
