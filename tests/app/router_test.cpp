// The router's table: which row a record on a channel meets, and what the rows that act
// themselves do.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/alert_sym.h"
#include "platform/browser.h"
#include "screens/first_pages.h"
#include "screens/radar_sym.h"

namespace mivra::test {
namespace {

using R = Main::Route;

// Builds the key and value pair that the router's rows are matched against; the channel is passed
// beside it.
Value rec(const std::string& key, const std::string& value) {
    return Value::record({{"key", Value(key)}, {"value", Value(value)}});
}

// findRoute is static and only looks a row up, so the table is checked without an app. What the
// chosen rows then do is left to the RouterTest cases below.
TEST(RouterTable, EachRowAndTheRecordsNoRowTakes) {
    struct Row {
        const char* channel;
        const char* key;
        const char* value;
        // nullopt means that no row takes the record. That differs from R::Nothing, the result of
        // a row that does match, as for RND_OK.
        std::optional<R> route;
    };
    // Neighbouring rows mark where a match ends. "Hilfe_NO schlaf_mc" is taken but "Hilfe_NO "
    // with no name after the blank is not, and "Plus" is taken but "Plusplus" is not. On ForMain
    // the key GUI with "aktualisieren" gives Rebuild while "other" falls through to Interpret, so
    // the special row has to win over the general one.
    const Row rows[] = {
        {"FromKvtSocket", "SOCKET", "SOCKET_CONNECT", R::Interpret},
        {"FromKvtSocket", "SOCKET", "UpdateNOK<<", R::Interpret},
        {"FromKvtSocket", "SOCKET", "CONFIGTYPE", R::Interpret},
        {"FromKvtSocket", "SOCKET", "RND_OK", R::Nothing},
        {"FromKvtSocket", "ALERTSYM", "ENDAPPOK", R::Interpret},
        {"", "ALERTSYM", "LOCATIONCANCEL", R::Interpret},
        {"", "SOCKET", "SOCKET_CONNECT", std::nullopt},
        {"disclaimer", "DISCLAIMER", "DISCLAIMER_OK", R::Disclaimer},
        {"disclaimer", "DISCLAIMER", "DISCLAIMER_NO", std::nullopt},
        {"fromServiceSym", "DEVICESTATUS", "App Ende", R::Interpret},
        {"fromServiceSym", "DEVICESTATUS", "Rescan!", R::Interpret},
        {"fromServiceSym", "DEVICESTATUS", "CONNECT", std::nullopt},
        {"fromServiceSym", "COMMANDO", "06,00,00\r", R::Interpret},
        {"fromServiceSym", "BLEERRORS", "NOTENABLED", R::EnableBluetooth},
        {"fromServiceSym", "BLEERRORS", "RECONNECTONERROR", std::nullopt},
        {"PROGRAMME", "XML", "XML geladen!", R::Interpret},
        {"PROGRAMME", "XML", "XMLpostUpdate", R::Interpret},
        {"PROGRAMME", "XML", "XML gelesen", std::nullopt},
        {"Seite2", "ONENTERINGFRAME", "Seite2_geladen", R::Seite2Loaded},
        {"Seite2", "OK_CLICKED", "Seite2_Ok", R::Seite2Ok},
        {"kvtSharedObject", "EXITHANDLER", "SO_EXIT", R::Interpret},
        {"kvtSharedObject", "EXITHANDLER", "SO_OPEN", std::nullopt},
        {"config_sym", "SPRACHE", "EN", R::LanguageChosen},
        {"config_sym", "CONFIG", "OPEN", R::ConfigWord},
        {"config_sym", "CONFIG", "UPDATE", R::ConfigWord},
        {"config_sym", "CONFIG", "RESET", std::nullopt},
        {"navy_sym", "EVENT_CURRENTTARGET_NAME", "fore_but", R::Interpret},
        {"navy_sym", "EVENT_CURRENTTARGET_NAME", "seven_but", std::nullopt},
        {"hilfe", "BUTTONCLICKED", "Hilfe_OK", R::Interpret},
        {"hilfe", "BUTTONCLICKED", "Hilfe_NO schlaf_mc", R::Interpret},
        {"hilfe", "BUTTONCLICKED", "Hilfe_NO ", std::nullopt},
        {"hilfe", "BUTTONCLICKED", "Hilfe_Nothing", std::nullopt},
        {"intensitaet", "INTENSITAET", "Plus", R::Interpret},
        {"intensitaet", "INTENSITAET", "Plusplus", std::nullopt},
        {"ForMain", "GUI", "aktualisieren", R::Rebuild},
        {"ForMain", "prnrFeedback", "CLOSE", R::FeedbackClosed},
        {"ForMain", "BUTTONS", "radar_sym_hide", R::RadarHide},
        {"ForMain", "BLEERRORS_OBJ", "any", R::RadarRestart},
        {"ForMain", "ForMain", "Liste_leer!", R::Interpret},
        {"ForMain", "GUI", "other", R::Interpret},
        {"Errorhandler", "TIMEOUT", "Timeout Timer Single Prot!", R::Error},
        {"Errorhandler", "TIMEOUT", "Timeout Timer Single Prot Full!", R::Error},
        {"Errorhandler", "TIMEOUT", "Timeout", std::nullopt},
        {"Errorhandler", "BLEERRORS", "Timeout Timer Single Prot!", std::nullopt},
        {"nobody", "SOCKET", "SOCKET_CONNECT", std::nullopt},
    };
    // This test has no app fixture to provide a loop, so it brings its own. The scope is declared
    // after the loop and therefore ends before the loop is destroyed.
    VirtualLoop loop;
    LoopScope scope(loop);
    for (const auto& row : rows) {
        // All rows fail at the same line, so the trace names the record concerned.
        SCOPED_TRACE(std::string(row.channel) + "|" + row.key + "|" + row.value);
        EXPECT_EQ(Main::findRoute(row.channel, rec(row.key, row.value)), row.route);
    }
    // A paired device answer carries no value of its own.
    Value pair = Value::record({{"key", Value("COMMANDO")},
                                {"deviceA", Value::record({{"value", Value("03,00")}})},
                                {"deviceB", Value::record({{"value", Value("03,00")}})}});
    // The record has no "value" at its top level, only inside deviceA and deviceB, so the lookup
    // must accept COMMANDO without one.
    EXPECT_EQ(Main::findRoute("fromServiceSym", pair), R::Interpret);
    // A plain string has neither key nor value and has to come back as no route.
    EXPECT_EQ(Main::findRoute("fromServiceSym", Value("no record")), std::nullopt);
}

// These cases run the whole app, because handleSignalSender also carries out the route it finds.
class RouterTest : public AppTest {};

TEST_F(RouterTest, LanguageAndSettingsWordsReachTheInterpreterRewritten) {
    Main& m = start();
    // Drops the lines of the start, so that the words found below can only come from the two
    // records.
    traces.clear();
    // The route prefixes the bare word: OPEN arrives as CONFIG_OPEN, and the language EN in the
    // next record as Sprache=EN.
    m.handleSignalSender("config_sym", rec("CONFIG", "OPEN"));
    m.handleSignalSender("config_sym", rec("SPRACHE", "EN"));
    EXPECT_TRUE(traced("interpretStringEvent >> CONFIG_OPEN"));
    EXPECT_TRUE(traced("interpretStringEvent >> Sprache=EN"));
}

TEST_F(RouterTest, FeedbackCloseOpensOnlyAWebCallbackAndClearsIt) {
    Main& m = start();
    // The recording browser only notes addresses, so the test can count what would have been
    // opened.
    auto& browser = platform::Browser::use<platform::RecordingBrowser>();
    // First close without any callback: the origin reads "AS" and nothing is opened.
    m.handleSignalSender("ForMain", rec("prnrFeedback", "CLOSE"));
    EXPECT_EQ(Stati::getInstance().progOrigin(), "AS");
    EXPECT_TRUE(browser.opened().empty());

    // A callback that is no web address is not opened, but it is removed all the same, so it
    // cannot linger until a later close.
    m.invokeParameterObject = Value::record({{"callback", Value("javascript:alert(1)")}});
    m.handleSignalSender("ForMain", rec("prnrFeedback", "CLOSE"));
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_TRUE(m.invokeParameterObject.get("callback").isUndefined());

    // The previous close removed the callback, so a new record is set for the web address.
    m.invokeParameterObject = Value::record({{"callback", Value("https://shop.example/done")}});
    m.handleSignalSender("ForMain", rec("prnrFeedback", "CLOSE"));
    // Asserted before the element is read, since opened()[0] needs an entry. The count of one also
    // shows that the two closes before opened nothing.
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(browser.opened()[0], "https://shop.example/done");
    // With the callback gone, another close has no address left to open.
    EXPECT_TRUE(m.invokeParameterObject.get("callback").isUndefined());
}

TEST_F(RouterTest, RadarHideAndBluetoothErrorsWhileTheRadarTurns) {
    Main& m = start();
    // Both are shown first, because finding them hidden afterwards would otherwise prove nothing.
    m.radar_mc->setVisible(true);
    m.BTerror_mc->setVisible(true);
    m.handleSignalSender("ForMain", rec("BUTTONS", "radar_sym_hide"));
    EXPECT_FALSE(m.radar_mc->visible());
    EXPECT_FALSE(m.BTerror_mc->visible());
    EXPECT_FALSE(m.reScanBut_mc->visible());
}

TEST_F(RouterTest, AnAlertAnswerBeforeTheFirstScreenSetReachesTheInterpreter) {
    Main& m = start();  // first start: the terms of use wait, no screen set yet
    // The case rests on this state: with a screen set already built, it would not show that the
    // alert is listened to before then.
    ASSERT_FALSE(m.gallery_items);
    traces.clear();
    // Dispatches on the alert's own signal instead of calling handleSignalSender, so the listener
    // must already be attached. The channel is empty, as in the table's LOCATIONCANCEL row.
    m.alert_mc->signal.dispatch("", rec(alert_sym::kAnswerKey, Main::LOCATIONCANCEL));
    EXPECT_TRUE(traced("interpretStringEvent >> LOCATIONCANCEL"));
}

}  // namespace
}  // namespace mivra::test
