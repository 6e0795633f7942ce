// The catalogue update over the server link, against the simulated server.
#include "server_fixture.h"

namespace mivra::test {
namespace {

class UpdateTest : public LinkServerTest {
protected:
    // Registers with a newer catalogue waiting, so that the server announces it, takes the
    // upload and offers it; the question follows 2,000 ms after the offer.
    void registerWithOffer(const std::string& version, const std::string& mask = "1") {
        offer("newer.xml", makeCatalogue(version, mask));
        connectAndRegister();
        advance(5000);
    }
};

TEST_F(UpdateTest, AnOfferAcceptedIsWrittenAndPassesTheTagTestWhenReadBack) {
    server->options().mask = "101";
    registerWithOffer("1.4.0.0", "111");
    EXPECT_EQ(server->receivedNames(),
              (std::vector<std::string>{"rnd", "address", "appInfoAS", "outxmlversion", "devXml"}));
    // The upload is the installed text behind a declaration.
    EXPECT_EQ(server->received().back().daten, std::string(link::kUploadDeclaration) + installed);
    EXPECT_EQ(server->deviceVersion(kDeviceA), "1.3.0.2");
    EXPECT_EQ(socketStatus(), Stati::OUTXMLEMPFANGEN);

    ASSERT_EQ(alert.shown, 1);
    EXPECT_EQ(alert.text, "update1 \n1.4.0.0\n update2");
    EXPECT_EQ(alert.buttons, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(alert.ok, "UPDATE OK");
    EXPECT_EQ(alert.cancel, "UPDATE CANCEL");
    EXPECT_EQ(alert.no, "UPDATE NOK");

    server->clearReceived();
    alert.answer("UPDATE OK");
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|UpdateOK!"));
    EXPECT_TRUE(link->updateAccepted());
    EXPECT_EQ(socketStatus(), Stati::UPDATEOK);
    advance(500);
    EXPECT_EQ(server->receivedNames(), (std::vector<std::string>{"UPDATE OK"}));
    EXPECT_TRUE(written.empty());
    advance(500);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(buttonTableDrops, 1);
    advance(500);
    EXPECT_EQ(server->receivedNames(), (std::vector<std::string>{"UPDATE OK", "UPDATE NOK"}));
    EXPECT_EQ(server->deviceVersion(kDeviceA), "1.4.0.0");

    // What the store writes passes its own tag test when it is read back, with the server's mask.
    pugi::xml_document back;
    ASSERT_TRUE(link::parseCatalogue(written[0], back));
    EXPECT_EQ(link::compactXml(back), written[0]);
    EXPECT_EQ(link::FrameCipher::makeHash(link::coveredText(written[0])), link::tagOf(back));
    EXPECT_EQ(link::versionOf(back), "1.4.0.0");
    EXPECT_EQ(link::maskOf(back), "101");
    EXPECT_EQ(link::versionOf(link->installedCatalogue()), "1.4.0.0");
}

TEST_F(UpdateTest, TheQuestionFollowsTwoSecondsAfterTheCatalogueArrived) {
    connectAndRegister();
    server->sendRecord({{"name", "outXml"}, {"daten", ""}, {"zip", link::komprimiere(makeCatalogue("1.4.0.0"))}});
    runDue();
    ASSERT_EQ(socketStatus(), Stati::OUTXMLEMPFANGEN);
    advance(1999);
    EXPECT_EQ(alert.shown, 0);
    advance(1);
    EXPECT_EQ(alert.shown, 1);
    EXPECT_EQ(alert.text, "update1 \n1.4.0.0\n update2");
}

TEST_F(UpdateTest, AMaskOfAnotherLengthLeavesTheDocumentsOwn) {
    server->options().mask = "1011";
    registerWithOffer("1.4.0.0", "111");
    alert.answer("UPDATE OK");
    advance(1500);
    ASSERT_EQ(written.size(), 1u);
    pugi::xml_document back;
    ASSERT_TRUE(link::parseCatalogue(written[0], back));
    EXPECT_EQ(link::maskOf(back), "111");
}

TEST_F(UpdateTest, AnOfferRefusedOrCancelledWritesNothing) {
    struct Row {
        const char* word;
        const char* signal;
    } rows[] = {{"UPDATE NOK", "FromKvtSocket|SOCKET|UpdateEnde!"}, {"UPDATE CANCEL", "FromKvtSocket|SOCKET|UpdateCancel!"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.word);
        registerWithOffer("1.4.0.0");
        server->clearReceived();
        alert.answer(r.word);
        advance(3000);
        EXPECT_TRUE(sawSignal(r.signal));
        EXPECT_FALSE(link->updateAccepted());
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(server->receivedNames(), (std::vector<std::string>{r.word}));
        EXPECT_EQ(server->deviceVersion(kDeviceA), "1.3.0.2");
        link.reset();
        server->dropConnections();
        runDue();
        seen.clear();
    }
}

TEST_F(UpdateTest, AnUnwritableUpdateEndsAsACancellation) {
    writeSucceeds = false;
    registerWithOffer("1.4.0.0");
    alert.answer("UPDATE OK");
    advance(3000);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_FALSE(link->updateAccepted());
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|UpdateCancel!"));
    EXPECT_EQ(link::versionOf(link->installedCatalogue()), "1.3.0.2");
}

// The settings path: the server answers "aktiviereUpdate" with its newest catalogue.
TEST_F(UpdateTest, OffersThatAreNotTakenEndWithASignal) {
    struct Row {
        const char* name;
        std::string version;
        bool tamper;
        const char* signal;
        bool tellsServer;
    } rows[] = {
        {"same version", "1.3.0.2", false, "UpdateNOK==", true},
        {"older", "1.3.0.1", false, "UpdateNOK<<", true},
        {"shorter, equal so far", "1.3", false, "UpdateNOK<<", true},
        {"longer but greater nowhere", "1.3.0.2.1", false, "UpdateNOK<<", true},
        {"newer with a wrong tag", "1.4.0.0", true, "HashNOKreceived", false},
    };
    connectAndRegister();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        offer("offer.xml", makeCatalogue(r.version));
        server->tamperTag = r.tamper;
        server->clearReceived();
        seen.clear();
        EXPECT_TRUE(link->aktiviereUpdate());
        advance(5000);
        EXPECT_EQ(seen, (std::vector<std::string>{std::string("FromKvtSocket|SOCKET|") + r.signal}));
        EXPECT_EQ(countReceived("UPDATE NOK"), r.tellsServer ? 1u : 0u);
        EXPECT_EQ(alert.shown, 0);
        // The watchdog was stopped: no time-out alert later.
        advance(60000);
        EXPECT_EQ(alert.shown, 0);
    }
}

TEST_F(UpdateTest, DataThatCannotBeExpandedOrIsTooLargeEndsAsTheSameVersion) {
    LinkSettings small;
    small.maxExpandedBytes = 512;
    makeLink(small);
    runDue();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(3000);
    const std::string big = makeCatalogue("9.0", "1", std::string(4000, ' ') + "<x/>");
    for (const std::string& zip : {std::string("\x01\x02garbage"), link::komprimiere(big)}) {
        seen.clear();
        server->sendRecord({{"name", "outXml"}, {"daten", ""}, {"zip", zip}});
        advance(1000);
        EXPECT_EQ(seen, (std::vector<std::string>{"FromKvtSocket|SOCKET|UpdateNOK=="}));
    }
    EXPECT_TRUE(link->isConnected());
}

TEST_F(UpdateTest, ACatalogueWithAWrongTagIsNeverOffered) {
    std::string wrong = makeCatalogue("9.0.0.0");
    const auto tagAt = wrong.find("<tag>") + 5;
    wrong[tagAt] = wrong[tagAt] == 'A' ? 'B' : 'A';
    offer("wrong.xml", wrong);
    std::string untagged = makeCatalogue("8.0.0.0");
    untagged.erase(untagged.find("<tag>") + 5, 24);
    offer("untagged.xml", untagged);
    EXPECT_FALSE(server->newestCatalogue());
    EXPECT_EQ(std::count(serverLines.begin(), serverLines.end(), "catalogue wrong.xml has a wrong tag; refused"), 1);
    EXPECT_EQ(std::count(serverLines.begin(), serverLines.end(), "catalogue untagged.xml has a wrong tag; refused"), 1);

    offer("right.xml", makeCatalogue("1.4.0.0"));
    const auto newest = server->newestCatalogue();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->file, "right.xml");
    connectAndRegister();
    EXPECT_TRUE(link->aktiviereUpdate());
    advance(5000);
    EXPECT_EQ(link::versionOf(link->installedCatalogue()), "1.3.0.2");
    EXPECT_NE(alert.text.find("1.4.0.0"), std::string::npos) << alert.text;
}

TEST_F(UpdateTest, TheWatchdogShowsTheTimeOutAlertAndItsCancelEndsTheUpdate) {
    connectAndRegister();
    server->ignoreUpdateRequests = true;
    EXPECT_TRUE(link->aktiviereUpdate());
    advance(59999);
    EXPECT_EQ(alert.shown, 0);
    advance(1);
    ASSERT_EQ(alert.shown, 1);
    EXPECT_EQ(alert.text, " Update Timeout ");
    EXPECT_EQ(alert.buttons, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(alert.cancel, "UPDATE CANCEL");
    alert.answer("UPDATE CANCEL");
    advance(1000);
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|UpdateCancel!"));
    EXPECT_EQ(countReceived("UPDATE CANCEL"), 1u);
}

TEST_F(UpdateTest, AnUpdateAskedForWhileClosedAnswersNotConnectedAndStartsNoWatchdog) {
    connectAndRegister();
    server->dropConnections();
    runDue();
    EXPECT_FALSE(link->aktiviereUpdate());
    advance(61000);
    EXPECT_EQ(alert.shown, 0);
    EXPECT_EQ(countReceived("aktiviereUpdate"), 0u);
}

TEST_F(UpdateTest, TheSettingsAskForTheSchemaAndGetTheirAnswerOnConfigSym) {
    connectAndRegister();
    link->getOutXmlVersion(true);
    advance(2000);
    EXPECT_TRUE(sawSignal("config_sym|CONFIG|UPDATE"));
    EXPECT_EQ(countReceived("devXml"), 0u);

    // An unsupported schema: WRONGVERSION, and the flag stays for the next answer.
    server->options().schemaVersion = 2;
    seen.clear();
    link->getOutXmlVersion(true);
    advance(2000);
    EXPECT_EQ(seen, (std::vector<std::string>{"FromKvtSocket|SOCKET|WRONGVERSION"}));
    EXPECT_FALSE(Stati::getInstance().correctxmlversion());
    // The next schema answer, here the one a registration answer asks for, goes the same way.
    server->options().schemaVersion = 1;
    offer("newer.xml", makeCatalogue("1.4.0.0"));
    seen.clear();
    server->clearReceived();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(3000);
    EXPECT_EQ(seen, (std::vector<std::string>{"FromKvtSocket|SOCKET|RND_OK", "config_sym|CONFIG|UPDATE"}));
    EXPECT_EQ(countReceived("devXml"), 0u);
    EXPECT_TRUE(Stati::getInstance().correctxmlversion());

    // A schema answer without xmlSchemaVersion counts as version 1.
    Stati::getInstance().setOutxmlSchemaVersion(2);
    seen.clear();
    link->getOutXmlVersion(true);
    server->sendRecord({{"name", "outxmlversion"}, {"daten", ""}, {"zip", ""}});
    advance(2000);
    EXPECT_EQ(seen.front(), "config_sym|CONFIG|UPDATE");
    EXPECT_EQ(Stati::getInstance().outxmlSchemaVersion(), 1);
}

TEST_F(UpdateTest, AFirstInstallationUploadsSevenSecondsAfterTheSchemaAnswer) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "uploaded");
        makeLink();
        link->setNeuInstallation(true);
        runDue();
        ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
        advance(3000);  // schema answer arrives by then
        EXPECT_EQ(countReceived("outxmlversion"), 1u);
        EXPECT_FALSE(link->neuInstallation());
        if (cancelled) link->stop_callstringifyAndSent();
        advance(6000);
        EXPECT_EQ(countReceived("devXml"), 0u);
        advance(2000);
        EXPECT_EQ(countReceived("devXml"), cancelled ? 0u : 1u);
        link.reset();
        server->dropConnections();
        server->clearReceived();
        runDue();
    }
}

TEST_F(UpdateTest, ANewConfigTypeStopsTheRegistrationAnswer) {
    offer("newer.xml", makeCatalogue("1.4.0.0"));
    server->options().configType = "Mivra_Pro";
    connectAndRegister();
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|CONFIGTYPE"));
    EXPECT_EQ(MySharedObject::getInstance().configType(), "Mivra_Pro");
    EXPECT_EQ(Stati::getInstance().configType(), "Mivra_Pro");
    EXPECT_EQ(countReceived("outxmlversion"), 0u);
    EXPECT_NE(socketStatus(), Stati::SENDADRESSOK);

    // The same type again: the answer goes on to the update.
    seen.clear();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(3000);
    EXPECT_FALSE(sawSignal("FromKvtSocket|SOCKET|CONFIGTYPE"));
    EXPECT_EQ(countReceived("outxmlversion"), 1u);
}

TEST_F(UpdateTest, AcceptUpdateFromTheServerUploadsTheCatalogue) {
    connectAndRegister();
    server->sendAcceptUpdate();
    advance(1000);
    EXPECT_EQ(socketStatus(), Stati::ACCEPTUPDATE);
    ASSERT_EQ(countReceived("devXml"), 1u);
    EXPECT_EQ(server->received().back().daten, std::string(link::kUploadDeclaration) + installed);
}

}  // namespace
}  // namespace mivra::test
