// Start-up: the end-of-life rule, the staging host, the system language, the remote
// configuration's one continuation, and the screen set's replaced dialog.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/alert_sym.h"
#include "core/my_shared_object.h"
#include "platform/remote_config.h"
#include "native/zavude.h"
#include "screens/first_pages.h"

namespace mivra::test {
namespace {

TEST(StartupRules, ConfigurationTypeBitsAndTheEndOfLifeState) {
    // Each known type has a bit of its own, so one mask can name several: 6 would be NM and MM. An
    // empty or unknown type shares bit 1.
    EXPECT_EQ(Main::getConfigTypeValue(""), 1);
    EXPECT_EQ(Main::getConfigTypeValue("NM"), 2);
    EXPECT_EQ(Main::getConfigTypeValue("MM"), 4);
    EXPECT_EQ(Main::getConfigTypeValue("MC"), 8);
    EXPECT_EQ(Main::getConfigTypeValue("XX"), 1);
}

TEST(StartupRules, StagingHosts) {
    // A numeric host counts only with exactly four parts of at most three digits, each up to 255.
    // So 256 fails by its value and 0001 by its length, although it equals 1.
    const std::pair<const char*, bool> rows[] = {
        {"kvt.mivra.de", false},        {"beta.mivra.de", true},       {"staging-kvt", true},
        {"development.local", true},    {"192.168.1.20", true},        {"192.168.1.256", false},
        {"1.2.3", false},               {"1.2.3.4.5", false},          {"0001.2.3.4", false},
    };
    for (const auto& [host, staging] : rows) EXPECT_EQ(Main::isStagingHost(host), staging) << host;
}

TEST(StartupRules, SystemLanguageFromThePhonesFirstLanguage) {
    // The region after the hyphen has no say, and the codes are not just the upper-case language:
    // de gives GE and fil gives PH. An empty language gives an empty code.
    const std::pair<const char*, const char*> rows[] = {
        {"de-DE", "GE"}, {"fil", "PH"}, {"zh-Hans", "ZH"}, {"en-US", "EN"}, {"fr", "FR"}, {"", ""}};
    for (const auto& [phone, code] : rows) EXPECT_EQ(Main::systemLanguage(phone), code) << phone;
}

class StartupTest : public AppTest {};

TEST_F(StartupTest, EndOfLifeByTheRemoteMaskAndTheStoredType) {
    struct Row {
        double mask;
        const char* type;
        bool eol;
    };
    // The state holds if the mask and the type's bit overlap: 2 & 2 for NM is set, 2 & 4 for MM is
    // not. -1 has every bit set and so covers MC.
    for (const Row& row : {Row{2, "NM", true}, Row{2, "MM", false}, Row{1, "XX", true}, Row{-1, "MC", true}}) {
        AssemblyOptions o;
        o.remoteEol = row.mask;
        o.configType = row.type;
        o.storedDevice = true;
        start(o);
        EXPECT_EQ(Stati::getInstance().eol(), row.eol) << row.mask << " " << row.type;
        // The mask is stored as received, even -1, and not reduced to the yes or no of this
        // device.
        EXPECT_EQ(MySharedObject::getInstance().eolValue(), row.mask);
        restart();
    }
}

TEST_F(StartupTest, ARemoteConfigurationThatCompletesOrFailsContinuesOnce) {
    for (const bool fails : {false, true}) {
        AssemblyOptions o;
        // Without a remote value the fetch fails. Both ways must lead to the same single
        // continuation.
        if (!fails) o.remoteEol = 0;
        traces.clear();
        start(o);
        EXPECT_EQ(tracedCount("Main.main_continue"), 1) << fails;
        EXPECT_TRUE(main().continued());
        // A late second report changes nothing.
        platform::RemoteConfig::instance().complete.dispatch();
        EXPECT_EQ(tracedCount("Main.main_continue"), 1) << fails;
        EXPECT_EQ(platform::RemoteConfig::instance().minimumFetchInterval(), 43200);
        restart();
    }
}

TEST_F(StartupTest, AFirstStartIsNoEndOfLifeStartAndShowsTheTermsOfUse) {
    Main& m = start();
    EXPECT_FALSE(Stati::getInstance().eol());
    EXPECT_EQ(MySharedObject::getInstance().eolValue(), 0);
    EXPECT_TRUE(m.disclaimer_mc->visible());
    EXPECT_FALSE(m.gallery_items);  // no screen set before the terms are accepted
    EXPECT_EQ(lifecycle->systemIdleMode(), platform::idle::KEEP_AWAKE);
    EXPECT_TRUE(lifecycle->executeInBackground());
}

TEST_F(StartupTest, AStagingHostShowsItsToastOnTheFirstFrame) {
    AssemblyOptions o;
    // Four numeric parts within range make this a staging host, by the rule tested above.
    o.serverHost = "10.0.0.7";
    o.serverPort = 3999;
    start(o);
    EXPECT_TRUE(main().STAGING);
    EXPECT_TRUE(traced("onEnteringFrame"));
}

TEST_F(StartupTest, AnOkAnswerPendingWhenTheScreenSetIsRebuiltStillArrives) {
    Main& m = start(stored());
    ASSERT_TRUE(m.gallery_items);
    m.stopAppend();  // the quit question
    // A weak pointer watches the dialog without owning it. A shared one would keep it alive and
    // the last check could never hold.
    std::weak_ptr<alert_sym> dialog = m.alert_mc;
    m.alert_mc->ok_but->dispatchTap();
    // Half of the 200 ms pass before the rebuild. The 150 after it bring the total to 250, so the
    // answer falls due while the dialog is already replaced.
    advance(100);
    m.go(false);  // replaces the dialog within the 200 ms
    EXPECT_NE(m.alert_mc, dialog.lock());
    EXPECT_FALSE(dialog.expired());  // kept, off the stage, until its answer has fired
    EXPECT_FALSE(traced("ENDAPPOK!!"));
    advance(150);
    EXPECT_TRUE(traced("ENDAPPOK!!"));  // through the server link and the router
    advance(10);
    EXPECT_TRUE(dialog.expired());  // released on a later turn
}

TEST_F(StartupTest, AnUnusableShippedCatalogueShowsAFixedMessageAndStops) {
    // The file must go before start(), which loads the catalogue.
    QFile::remove(QString::fromStdString(appDir() + "/progs.xml"));
    Main& m = start();
    EXPECT_TRUE(traced("XML unbrauchbar!"));
    EXPECT_TRUE(m.loading_mc->visible());
    EXPECT_FALSE(m.disclaimer_mc->visible());
    EXPECT_FALSE(m.gallery_items);
}

}  // namespace
}  // namespace mivra::test

namespace mivra::test {
namespace {

TEST_F(StartupTest, TheBluetoothDebugSwitchIsAStoredSettingReadBeforeTheFirstInitialisation) {
    // Has to be read before the loop stores a value, as it checks the default.
    EXPECT_TRUE(MySharedObject::getInstance().bleDebug());  // never stored: on
    for (const bool stored : {true, false}) {
        MySharedObject::getInstance().setBleDebug(stored);
        // The loop variable hides the fixture's stored(), so the method needs this-> to be
        // reached.
        start(this->stored());
        ASSERT_TRUE(traced("bluetoothCore.Initialize")) << stored;
        EXPECT_EQ(ZAVUde::debugMode(), stored);
        restart();
    }
}

TEST_F(StartupTest, LanguageWordsAndTheFirstButtonOfAProgramme) {
    Main& m = start(stored());
    m.interpretStringEvent(Value::record({{"value", Value("Sprache=EN")}}));
    // The expected text is fetched after the switch, so both sides are in the new language.
    EXPECT_EQ(m.loading_mc->out_txt()->text(), m.myError->getGuiText(Main::LOADING_KEY));
    // "Sprache" without "=" is compared whole in the language stage and matches nothing there.
    m.loading_mc->setOutText("unchanged");
    m.interpretStringEvent(Value::record({{"value", Value("Sprachen")}}));
    EXPECT_EQ(m.loading_mc->out_txt()->text(), "unchanged");

    // The first button of the catalogue's order that carries the programme.
    std::optional<std::string> first;
    for (const auto& [name, row] : m.meineProgramme->giveButtonObj())
        if (row.PRNR == "0" && !first) first = name;
    ASSERT_TRUE(first);
    EXPECT_EQ(m.getIconNameFromPrnr(0), first);
    // No button carries this number: the answer is empty and the failure is traced.
    EXPECT_EQ(m.getIconNameFromPrnr(4095), std::nullopt);
    EXPECT_TRUE(traced("Error Kein Button Objekt gefunden!"));
}

}  // namespace
}  // namespace mivra::test
