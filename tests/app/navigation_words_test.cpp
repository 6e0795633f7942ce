// The menu's back navigation by the app's status, the settings toggle refused while a
// programme is pending, the signal poll's condition, and the words of the server link and
// the therapist access that a scenario cannot easily reach.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/alert_sym.h"
#include "runtime/display/text_field.h"
#include "screens/dyn_button_sym.h"
#include "screens/first_pages.h"
#include "screens/image_holder_sym.h"
#include "screens/kvt_shared_object_sprite.h"
#include "screens/small_controls.h"
#include "screens/willkommen_sym.h"
#include "service/service_sym.h"

namespace mivra::test {
namespace {

class NavigationTest : public AppTest {
protected:
    Main& ready() {
        Main& m = start(stored());
        advance(6000);  // the screen set is built and the device connected
        return m;
    }
    static void word(Main& m, const std::string& w) { m.interpretStringEvent(Value::record({{"value", Value(w)}})); }
    static std::string alertText(Main& m) { return m.alert_mc->ausgabetext->text(); }
};

TEST_F(NavigationTest, SettingsStayShutWhileAProgrammeIsPendingAndBackLeadsHome) {
    Main& m = ready();
    m.service_mc->pending_mc = std::make_shared<dynButton_sym>();
    m.interpretDataEvent("First_fixRowClicked:", "1");
    EXPECT_TRUE(traced("doBtLeService: writeerror"));
    EXPECT_FALSE(m.soMain_mc->visible());
    EXPECT_TRUE(m.backToNewNavi_mc->visible());
    m._backToNewNavy();
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::NAVINEW);
    m.service_mc->pending_mc.reset();
    // Without a pending programme two toggles open and close the dialog.
    m.doBtLeService();
    EXPECT_TRUE(m.soMain_mc->visible());
    m.doBtLeService();
    EXPECT_FALSE(m.soMain_mc->visible());
}

TEST_F(NavigationTest, BackWhileHaltedWithTheWebScreenOpenOnlyClosesIt) {
    Main& m = ready();
    auto& stati = Stati::getInstance();
    stati.setAppStatus(Stati::PAUSEOK);
    m.willkommen_mc->setVisible(true);
    m._backToNewNavy();
    EXPECT_FALSE(m.willkommen_mc->visible());
    EXPECT_EQ(stati.appStatus(), Stati::PAUSEOK);
    m._backToNewNavy();
    EXPECT_EQ(stati.appStatus(), Stati::NAVINEW);
}

TEST_F(NavigationTest, BackAfterAnEmptyScanBeforeAnyValuesOpensTheSettings) {
    Main& m = ready();
    m.Listeleer = true;
    m.firstScan_bol = true;
    Stati::getInstance().setAppStatus(Stati::NAVIQUER);
    m._backToNewNavy();
    EXPECT_TRUE(m.soMain_mc->visible());
    EXPECT_TRUE(m.backToNewNavi_mc->visible());
}

TEST_F(NavigationTest, ThePollAsksForValuesOnlyWhileBluetoothNotifies) {
    Main& m = ready();
    auto& stati = Stati::getInstance();
    stati.setBlueToothStatus(Stati::DISCONNECTED);
    m.rssiPending = false;
    m.updateRssihandler();
    EXPECT_FALSE(m.rssiPending);
    stati.setBlueToothStatus(Stati::NOTIFY);
    m.updateRssihandler();
    EXPECT_TRUE(m.rssiPending);
    EXPECT_FALSE(m.notRSSIReason);
}

TEST_F(NavigationTest, TheSocketErrorAsksOncePerRun) {
    Main& m = ready();
    auto& stati = Stati::getInstance();
    stati.setAppStatus(Stati::NAVINEW);
    stati.setSemaphoreStatus(Stati::DEF);
    stati.setSocketStatus(Stati::IOERROR);
    word(m, "SOCKET_ERROR");
    EXPECT_TRUE(m.alert_mc->visible());
    m.alert_mc->setVisible(false);
    word(m, "SOCKET_ERROR");
    EXPECT_FALSE(m.alert_mc->visible());
    // Off the menu and the gallery, with a catalogue of the server in use, or after a mere
    // close it is not asked, and the question stays due for the next error that qualifies.
    Main& again = (restart(), ready());
    auto& st = Stati::getInstance();  // the registry of the new run
    struct Row {
        const std::string& app;
        const std::string& semaphore;
        const std::string& socket;
    };
    for (const Row& r : {Row{Stati::EINSTELLUNGENOPEN, Stati::DEF, Stati::IOERROR},
                         Row{Stati::NAVINEW, Stati::NOTDEF, Stati::IOERROR},
                         Row{Stati::NAVIQUER, Stati::DEF, Stati::CLOSED}}) {
        st.setAppStatus(r.app);
        st.setSemaphoreStatus(r.semaphore);
        st.setSocketStatus(r.socket);
        word(again, "SOCKET_ERROR");
        EXPECT_FALSE(again.alert_mc->visible()) << r.app << " " << r.semaphore << " " << r.socket;
    }
    st.setSocketStatus(Stati::IOERROR);
    st.setSemaphoreStatus(Stati::DEF);
    word(again, "SOCKET_ERROR");
    EXPECT_TRUE(again.alert_mc->visible());
}

TEST_F(NavigationTest, WithoutATherapistCodeNoneIsOfferedAndNoneSent) {
    // No server link registered: the link has no code.
    AssemblyOptions o = stored();
    o.serverHost = "127.0.0.1";
    o.serverPort = 1;  // nothing listens there
    Main& m = start(o);
    advance(6000);
    ASSERT_TRUE(m.meineProgramme->getRnd().empty());
    word(m, "CONFIG_ERLAUBE");
    EXPECT_EQ(alertText(m), m.myError->getGuiText(Main::NO_CONNECTION_KEY));
    word(m, "ERLAUBEOK");
    EXPECT_TRUE(traced("Fehler KeyData kein Code"));
    EXPECT_FALSE(traced("KeyData gesendet!"));
    EXPECT_EQ(Stati::getInstance().appStatus(), Stati::NAVINEW);
}

TEST_F(NavigationTest, RefusedUpdatesShowTheirMessageAndTheInstalledCatalogueStays) {
    Main& m = ready();
    const std::string version = m.meineProgramme->progs_version;
    for (const char* w : {"UpdateNOK==", "UpdateNOK<<", "HashNOKreceived"}) {
        m.loading_mc->setVisible(false);
        word(m, w);
        EXPECT_TRUE(m.loading_mc->visible()) << w;
        advance(5100);
        EXPECT_FALSE(m.loading_mc->visible()) << w;
    }
    EXPECT_EQ(m.meineProgramme->progs_version, version);
}

TEST_F(NavigationTest, AnUnsupportedServerSchemaReadsTheShippedCatalogueAndAsksForAnAppUpdate) {
    Main& m = ready();
    auto& stati = Stati::getInstance();
    stati.setOutxmlSchemaVersion(2);
    word(m, "CONFIG_UPDATE");
    EXPECT_TRUE(stati.configUpdate());
    EXPECT_FALSE(stati.correctxmlversion());
    advance(3000);
    // The catalogue read again shows start page 2, which explains the update.
    EXPECT_TRUE(m.startLogo_mc->visible());
    EXPECT_TRUE(m.startLogo_mc->seite2_mc()->visible());
    EXPECT_FALSE(m.gallery_items->visible());
}

}  // namespace
}  // namespace mivra::test
