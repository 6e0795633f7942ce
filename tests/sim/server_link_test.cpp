// The server link against the simulated server: handshake, registration, pacing,
// reconnection, compliance records, bad frames, notes, therapist code, alert routing.
#include "server_fixture.h"

#include <QFile>

#include "core/alert_sym.h"

namespace mivra::test {
namespace {

using link::FrameCipher;

// The device vector as both sides derive it: the first kVectorChars characters of the hash of the
// random text.
std::string cutDigest(const std::string& text) { return FrameCipher::makeHash(text).substr(0, link::kVectorChars); }

// Follows one registration from connection to therapist code, then registers again in the same
// run.
TEST_F(LinkServerTest, HandshakeSwitchesToTheDeviceVectorAndRegisters) {
    connectAndRegister();
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|SOCKET_CONNECT"));
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|RND_OK"));
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
    EXPECT_EQ(socketStatus(), Stati::SENDADRESSOK);
    EXPECT_EQ(link->deviceVector(), cutDigest(kRandomA));
    // "rnd" left under the first vector, everything after it under the device vector:
    // the server read them all.
    EXPECT_EQ(server->receivedNames(), (std::vector<std::string>{"rnd", "address", "appInfoAS"}));
    EXPECT_EQ(server->received()[0].daten, kRandomA);
    EXPECT_EQ(server->received()[1].daten, kDeviceA);

    // The therapist code is that of the registered device.
    const std::string code = link->getRandom();
    ASSERT_EQ(code.size(), 9u);
    // The code is nine characters of a hash over the device vector, so it changes with each new
    // random text.
    EXPECT_EQ(code, AESEncryption::makeHashAS(cutDigest(kRandomA)).substr(0, 9));

    // A second registration in the run: a new vector and code, no second "appInfoAS".
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, "99887766"));
    advance(3000);
    // "appInfoAS" leaves once per run, while "address" is repeated with each registration.
    EXPECT_EQ(countReceived("appInfoAS"), 1u);
    EXPECT_EQ(countReceived("address"), 2u);
    EXPECT_NE(link->getRandom(), code);
}

TEST_F(LinkServerTest, AWrongHandshakeAnswerSendsNoAddressAndOffersNoCode) {
    server->failHandshake = true;
    // The registration call itself still answers true, because it only queues "rnd"; the wrong
    // answer of the server arrives later and stops the rest.
    connectAndRegister();
    EXPECT_FALSE(Stati::getInstance().rndStatusConfirmed());
    EXPECT_EQ(countReceived("address"), 0u);
    EXPECT_FALSE(sawSignal("FromKvtSocket|SOCKET|RND_OK"));
    // The status stays at the last step that worked, the sending of "rnd".
    EXPECT_EQ(socketStatus(), Stati::SENDRNDOK);
    EXPECT_EQ(link->getRandom(), "");
}

// Connected is not enough: the code hangs on a registered device.
TEST_F(LinkServerTest, NoCodeBeforeARegistration) {
    makeLink();
    runDue();
    EXPECT_EQ(link->getRandom(), "");
}

TEST_F(LinkServerTest, RegistrationWithoutAddressSendsNothingAndKeepsTheVector) {
    makeLink();
    runDue();
    for (const std::string address : {"", "00:00:00:00:00:00"}) {
        SCOPED_TRACE(address);
        // Refused before the vector changes. Had the link switched, the server would not be able
        // to read the log message below.
        EXPECT_FALSE(link->sentAdress(address, installedDoc, installed, kRandomA));
    }
    // Still the first vector: the server reads what follows.
    EXPECT_TRUE(link->sentLogString("still first vector"));
    advance(1000);
    EXPECT_EQ(server->receivedNames(), (std::vector<std::string>{"log"}));
}

// The registration fails for now but is remembered, and the link makes it on its own once a
// connection stands.
TEST_F(LinkServerTest, RegistrationWhileClosedAnswersFalseAndIsRepeatedAfterReconnecting) {
    net.setRefuseConnections(true);
    makeLink();
    runDue();
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|SOCKET_ERROR"));
    EXPECT_EQ(socketStatus(), Stati::IOERROR);
    EXPECT_FALSE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    // The device vector is already derived from the random text although nothing could be sent.
    EXPECT_EQ(link->deviceVector(), cutDigest(kRandomA));
    net.setRefuseConnections(false);
    // 15000 ms until the next attempt, then 3000 ms for the exchange. Without going back to the
    // first vector, the server could not read the repeated "rnd".
    advance(15000 + 3000);
    // The reconnection put the first vector in force again, so the repeated "rnd" is read.
    EXPECT_EQ(countReceived("rnd"), 1u);
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
    EXPECT_EQ(countReceived("address"), 1u);
}

TEST_F(LinkServerTest, FramesLeaveOnePer500MsInTheOrderBuilt) {
    connectAndRegister();
    server->clearReceived();
    const double t0 = loop.elapsed();
    EXPECT_TRUE(link->sentLogString("one"));
    EXPECT_TRUE(link->sentLogString("two"));
    EXPECT_TRUE(link->sentLogString("three"));
    // None has been written yet: the first frame also waits for the pacing timer.
    EXPECT_EQ(link->queuedFrames(), 3u);
    advance(2000);
    ASSERT_EQ(server->received().size(), 3u);
    const char* texts[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server->received()[i].daten, texts[i]);
        // Exact times on the virtual clock: 500, 1000 and 1500 ms after the calls.
        EXPECT_DOUBLE_EQ(server->received()[i].at - t0, 500.0 * (i + 1));
    }
    EXPECT_EQ(link->queuedFrames(), 0u);
}

// Unlike a compliance record, a log or key message is not kept for the next connection; the caller
// learns of the loss only from the false answer.
TEST_F(LinkServerTest, AMessageBuiltWhileClosedIsDroppedForGood) {
    connectAndRegister();
    server->dropConnections();
    runDue();
    EXPECT_FALSE(link->isConnected());
    EXPECT_FALSE(link->sentLogString("lost"));
    EXPECT_FALSE(link->sendKeyData("123456789"));
    EXPECT_EQ(link->queuedFrames(), 0u);
    // Long enough for the reconnection at 15000 ms and the registration after it, so a message
    // that had been kept would have arrived by now.
    advance(20000);
    EXPECT_EQ(countReceived("log"), 0u);
    EXPECT_EQ(countReceived("key"), 0u);
}

// Walks along the timers: 15000 ms to the new connection, 500 ms to the building of "rnd", 500 ms
// more to its writing.
TEST_F(LinkServerTest, ReconnectsAfter15SecondsAndRepeatsTheRegistration) {
    connectAndRegister();
    server->dropConnections();
    runDue();
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|SOCKET_CLOSE"));
    EXPECT_EQ(socketStatus(), Stati::CLOSED);
    EXPECT_FALSE(Stati::getInstance().rndStatusConfirmed());
    // The code goes with the connection, since it counts only while the server knows the device.
    EXPECT_EQ(link->getRandom(), "");

    // One millisecond before the limit there must be no connection yet; the next one brings it.
    advance(14999);
    EXPECT_EQ(server->connectionCount(), 0u);
    advance(1);
    EXPECT_EQ(server->connectionCount(), 1u);
    EXPECT_EQ(countReceived("rnd"), 1u);
    advance(500);  // the address timer builds "rnd"; the pacing timer writes it 500 ms later
    EXPECT_EQ(countReceived("rnd"), 1u);
    advance(500);
    EXPECT_EQ(countReceived("rnd"), 2u);
    advance(2000);
    EXPECT_EQ(countReceived("address"), 2u);
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
    EXPECT_EQ(socketStatus(), Stati::SENDADRESSOK);
}

// The delay of the registration has to count from the finished connection, not from the attempt.
TEST_F(LinkServerTest, ASlowReconnectionRegistersAgainOnlyAfterTheConnect) {
    connectAndRegister();
    server->dropConnections();
    runDue();
    net.setConnectDelay(800);  // longer than the registration's 500 ms delay
    // The attempt begins at 15000 and ends at 15800. At 15500 a timer started with the attempt
    // would already have run, yet no second "rnd" may have left.
    advance(15000 + 500);
    EXPECT_FALSE(link->isConnected());
    EXPECT_EQ(countReceived("rnd"), 1u);
    // Completes the 800 ms of the connect delay.
    advance(300);
    ASSERT_TRUE(link->isConnected());
    advance(500 + 500 + 2000);  // address timer, pacing, the server's answers
    EXPECT_EQ(countReceived("rnd"), 2u);
    EXPECT_EQ(countReceived("address"), 2u);
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
    // Frames after it are under the device vector the server took with the "rnd".
    EXPECT_TRUE(link->sendComplianceData("after the reconnection"));
    advance(1000);
    // The server could read the record only if both sides changed to the device vector at the same
    // "rnd".
    ASSERT_EQ(countReceived("compliance"), 1u);
    EXPECT_EQ(server->received().back().daten, "after the reconnection");

    // A close before the repeat is made: the next connection makes it, once.
    server->dropConnections();
    runDue();
    net.setConnectDelay(0);
    advance(15000);
    ASSERT_TRUE(link->isConnected());
    // Closed right after connecting, before the 500 ms of the address timer are over.
    server->dropConnections();
    runDue();
    advance(15000 + 500 + 500 + 2000);
    // One from the start, one from the slow reconnection, one from the last connection. A timer
    // left over from the closed connection would make it four.
    EXPECT_EQ(countReceived("rnd"), 3u);
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
}

// The same rule for the very first connection: the call answers false while the link is still
// connecting, but the registration is kept and leaves once, 1000 ms after the connection stands.
TEST_F(LinkServerTest, ARegistrationWhileConnectingIsMadeOnceConnected) {
    net.setConnectDelay(800);
    makeLink();
    EXPECT_FALSE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(800);
    ASSERT_TRUE(link->isConnected());
    advance(500 + 500 + 2000);
    EXPECT_EQ(countReceived("rnd"), 1u);
    EXPECT_EQ(countReceived("address"), 1u);
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
}

// Both events ask for a reconnection; the second must not set off another beside the first.
TEST_F(LinkServerTest, ACloseAndAnIOErrorInARowReconnectOnce) {
    connectAndRegister();
    server->dropConnections();
    runDue();
    // The cast to a reference throws if the link holds another kind of socket, so a wrong setup
    // fails loudly.
    dynamic_cast<LoopbackSocket&>(link->socket()).breakWithError(FramedSocket::ErrorKind::Io, "reset");
    runDue();
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|SOCKET_CLOSE"));
    EXPECT_TRUE(sawSignal("FromKvtSocket|SOCKET|SOCKET_ERROR"));
    // Both are signalled, and the status shows the later one.
    EXPECT_EQ(socketStatus(), Stati::IOERROR);
    advance(15000);
    EXPECT_EQ(server->connectionCount(), 1u);
    // Two more waiting times of 15000 ms, in which a second timer would have opened a second
    // connection.
    advance(30000);
    EXPECT_EQ(server->connectionCount(), 1u);
    // The first connection and the one reconnection.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "FromKvtSocket|SOCKET|SOCKET_CONNECT"), 2);
}

// After this kind of error the link stays down: 60000 ms, four times the usual wait, bring neither
// a signal nor a connection. Only the status tells of it.
TEST_F(LinkServerTest, ASecurityErrorLeavesTheLinkWithoutReconnecting) {
    connectAndRegister();
    seen.clear();
    dynamic_cast<LoopbackSocket&>(link->socket()).breakWithError(FramedSocket::ErrorKind::Security, "policy");
    runDue();
    EXPECT_EQ(socketStatus(), Stati::SECURITYERROR);
    advance(60000);
    EXPECT_EQ(seen, (std::vector<std::string>{}));
    EXPECT_EQ(server->connectionCount(), 0u);
}

// A stored record is removed only when it has been written, so a close in between loses none.
TEST_F(LinkServerTest, StoredComplianceRecordsLeaveNewestFirstOnceWritten) {
    MySharedObject& so = MySharedObject::getInstance();
    // Stored oldest first, before the link exists, as if left from an earlier run.
    for (const char* r : {"a", "b", "c"}) so.addcompliancedata(r);
    makeLink();
    runDue();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    // rnd leaves at 500, address at 1,000; the answer queues appInfoAS (1,500) and c, b, a
    // (2,000, 2,500, 3,000). A close at 1,600 comes before any of them is written.
    advance(1600);
    EXPECT_EQ(countReceived("appInfoAS"), 1u);
    server->dropConnections();
    runDue();
    // The three were queued but not written, and queueing alone takes nothing from the store.
    EXPECT_EQ(so.compliancedata().size(), 3u);
    EXPECT_TRUE(server->complianceRecords().empty());

    // The next connection's registration sends them, newest first, and the list empties.
    advance(15000 + 5000);
    EXPECT_EQ(server->complianceRecords(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(so.compliancedata().size(), 0u);

    // The server kept one JSON line each.
    QFile f(QString::fromStdString(storageDir() + "/compliance.jsonl"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // trimmed removes the line break at the end of the file; without it split would give a fourth,
    // empty line.
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    const auto first = Value::fromJson(lines[0].toStdString());
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->get("record").asText(), "c");
    EXPECT_EQ(first->get("address").asText(), kDeviceA);
}

// The true answer means queued, not written. When the close empties the queue, the record goes to
// the store, and the next registration sends it.
TEST_F(LinkServerTest, AQueuedComplianceRecordDroppedByACloseIsStored) {
    connectAndRegister();
    EXPECT_TRUE(link->sendComplianceData("live"));
    server->dropConnections();
    runDue();
    EXPECT_EQ(MySharedObject::getInstance().compliancedata().size(), 1u);
    advance(15000 + 4000);
    EXPECT_EQ(server->complianceRecords(), (std::vector<std::string>{"live"}));
    EXPECT_EQ(MySharedObject::getInstance().compliancedata().size(), 0u);
}

// The link's destructor stores what is still queued. It does not send it, so the server has
// nothing even after 3000 ms.
TEST_F(LinkServerTest, AQueuedComplianceRecordOutlivesTheLinkObject) {
    connectAndRegister();
    EXPECT_TRUE(link->sendComplianceData("queued"));
    link.reset();
    const Value stored = MySharedObject::getInstance().compliancedata();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.at(0).asText(), "queued");
    advance(3000);
    EXPECT_TRUE(server->complianceRecords().empty());
}

// Every kind of bad frame costs only itself: one trace line, no close, and the handshake stays
// valid.
TEST_F(LinkServerTest, GarbageAndOversizedFramesAreDroppedAndTheLinkGoesOn) {
    LinkSettings small;
    // A low limit, so that the 10000 characters of the last frame exceed it.
    small.maxFrameBytes = 4096;
    makeLink(small);
    runDue();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(3000);
    // Uses the vector the link has in force by now, so that these frames decrypt and fail only at
    // the later checks for JSON, object and name.
    FrameCipher device(LinkSettings::kDefaultKey, cutDigest(kRandomA));
    const std::vector<std::string> bad = {
        "not a cipher text",
        FrameCipher(LinkSettings::kDefaultKey, LinkSettings::kDefaultVector).encrypt("{\"name\":\"rnd\"}"),  // old vector
        device.encrypt("not json"),
        device.encrypt("[1,2,3]"),
        device.encrypt("{\"daten\":\"no name\"}"),
        device.encrypt("{\"name\":42}"),
        std::string(10000, 'A'),
    };
    // Cleared so that only the lines caused by the bad frames are counted.
    traceLines.clear();
    for (const auto& frame : bad) server->sendRawFrame(frame);
    runDue();
    std::size_t dropped = 0;
    for (const auto& l : traceLines) dropped += l.find("dropped") != std::string::npos;
    // One "dropped" line per frame, neither fewer nor more.
    EXPECT_EQ(dropped, bad.size());
    EXPECT_TRUE(link->isConnected());
    EXPECT_TRUE(Stati::getInstance().rndStatusConfirmed());
    EXPECT_TRUE(link->sentLogString("after"));
    advance(1000);
    EXPECT_EQ(server->received().back().daten, "after");
}

// The link is connected but has registered nothing, so no handshake has passed. Three records that
// would otherwise change the status or open a dialog must have no effect and draw no answer.
TEST_F(LinkServerTest, OutXmlAddressAndAcceptUpdateBeforeAPassedHandshakeAreIgnored) {
    makeLink();
    runDue();
    link::Json outXml = {{"name", "outXml"}, {"daten", ""}, {"zip", link::komprimiere(makeCatalogue("9.9"))}};
    link::Json address = {{"name", "address"}, {"daten", kDeviceA}, {"zip", ""}, {"update", true}};
    link::Json acceptUpdate = {{"name", "acceptUpdate"}, {"daten", ""}, {"zip", ""}, {"xmlSchemaVersion", 1}};
    server->sendRecord(outXml);
    server->sendRecord(address);
    server->sendRecord(acceptUpdate);
    advance(3000);
    EXPECT_NE(socketStatus(), Stati::OUTXMLEMPFANGEN);
    EXPECT_NE(socketStatus(), Stati::SENDADRESSOK);
    EXPECT_NE(socketStatus(), Stati::ACCEPTUPDATE);
    EXPECT_EQ(alert.shown, 0);
    EXPECT_TRUE(server->received().empty());
}

TEST_F(LinkServerTest, TheServerTakesComplianceOnlyFromARegisteredDeviceAndRegistersNoZeroAddress) {
    // A peer of its own, to send what the app never would.
    auto peer = net.makeSocket();
    peer->connect(kServerHost, 3000);
    runDue();
    ASSERT_TRUE(peer->isConnected());
    // The peer starts with the first vector, as the link does on a new connection.
    FrameCipher cipher(LinkSettings::kDefaultKey, LinkSettings::kDefaultVector);
    const auto send = [&](const std::string& name, const std::string& daten) {
        ASSERT_TRUE(peer->write(cipher.encrypt(link::recordJson(name, daten, ""))));
        // Delivered at once, so the server has dealt with one record before the next is built.
        runDue();
    };
    const auto linesWith = [this](const std::string& text) {
        return std::count_if(serverLines.begin(), serverLines.end(),
                             [&text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    send("compliance", "before the handshake");
    send("rnd", kRandomA);
    // The server reads under the device vector from "rnd" on, so the peer has to change before its
    // next record.
    cipher.setVector(cutDigest(kRandomA));
    send("compliance", "before the registration");
    send("address", "");
    send("address", "00:00:00:00:00:00");
    send("compliance", "after a zero address");
    // The three refused are the record before the handshake, the one before the registration and
    // the one after the two empty registrations; a zero address registers nothing.
    EXPECT_EQ(linesWith("without a registration; refused"), 3);
    EXPECT_EQ(linesWith("registration of no device address"), 2);
    EXPECT_TRUE(server->complianceRecords().empty());

    send("address", kDeviceA);
    send("compliance", "registered");
    EXPECT_EQ(server->complianceRecords(), (std::vector<std::string>{"registered"}));
}

// Compares the server's default text keys with the shipped catalogue; a key without a text would
// leave the dialog with nothing to show in that language.
TEST_F(LinkServerTest, EveryTextKeyTheServerSendsHasATextInEveryLanguageOfTheShippedCatalogue) {
    pugi::xml_document shipped;
    ASSERT_TRUE(shipped.load_file((sourceDir() + "/assets/progs.xml").c_str()));
    // The first row serves as the list of languages; its children apart from KEY are named after
    // them.
    const pugi::xml_node languages = shipped.document_element().child("knotenSprache");
    const sim::SimServerOptions defaults;
    for (const std::string& key : {defaults.keyAcceptedText, defaults.keyRefusedText}) {
        SCOPED_TRACE(key);
        const pugi::xml_node row =
            shipped.document_element().find_child([&key](pugi::xml_node n) { return key == n.child_value("KEY"); });
        ASSERT_TRUE(row);
        int texts = 0;
        for (pugi::xml_node lang = languages.first_child(); lang; lang = lang.next_sibling()) {
            if (std::string(lang.name()) == "KEY") continue;
            EXPECT_STRNE(row.child_value(lang.name()), "") << lang.name();
            ++texts;
        }
        // The fixed number keeps the test from passing on an empty or shortened language list,
        // when the loop would check little or nothing.
        EXPECT_EQ(texts, 14);
    }
}

// The markup in the note must arrive as it is, with neither tags interpreted nor characters
// replaced; the link only puts a space on either side.
TEST_F(LinkServerTest, NotesAreEchoedAndShownAsPlainText) {
    connectAndRegister();
    const std::string note = "<b>Termin</b> morgen \xC3\xBC";
    server->sendNote(note);
    advance(1000);
    EXPECT_EQ(alert.shown, 1);
    EXPECT_EQ(alert.text, " " + note + " ");
    EXPECT_EQ(alert.ok, "alertSentNote");
    EXPECT_EQ(alert.buttons, (std::vector<bool>{true, false, false}));
    // The echo returns the note itself, without the added spaces.
    ASSERT_EQ(countReceived("sendNote"), 1u);
    EXPECT_EQ(server->received().back().daten, note);
}

// The server compares the code with the one of the registered device, so the right one can be
// taken from the link only after the registration.
TEST_F(LinkServerTest, TherapistCodeIsCheckedByTheServer) {
    connectAndRegister();
    struct Row {
        const char* name;
        std::string code;
        std::string shownKey;
    } rows[] = {{"right code", link->getRandom(), "TherapeutKeyOK"}, {"wrong code", "000000000", "TherapeutKeyNOK"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(link->sendKeyData(r.code));
        advance(1000);
        // The dialog shows the key itself; the installed catalogue of this fixture holds a text
        // for update1 alone.
        EXPECT_EQ(alert.text, " " + r.shownKey + " ");
        EXPECT_EQ(alert.ok, "alertSentKeyOkNote");
    }
}

// Five answers, three signals. Ordinary words, the empty one included, go on under ALERTSYM;
// "UPDATE NOK" becomes UpdateEnde! under SOCKET; an answer for another receiver or under another
// key is ignored.
TEST_F(LinkServerTest, AlertAnswersOtherThanUpdateWordsPassOnUnchanged) {
    connectAndRegister();
    EXPECT_EQ(alert.receiver, "kvtSocket");
    seen.clear();
    alert.answer("ERLAUBEOK");
    alert.answer("");
    alert.answer("UPDATE NOK");
    alert.signal.dispatch("someoneElse", signalRecord("ALERTSYM", Value("ENDAPPOK")));
    alert.signal.dispatch("kvtSocket", signalRecord("OTHER", Value("ENDAPPOK")));
    EXPECT_EQ(seen, (std::vector<std::string>{"FromKvtSocket|ALERTSYM|ERLAUBEOK", "FromKvtSocket|ALERTSYM|",
                                                 "FromKvtSocket|SOCKET|UpdateEnde!"}));
}

TEST_F(LinkServerTest, TheAppsDialogHandedTwiceAnswersOnce) {
    connectAndRegister();
    auto dialog = std::make_shared<alert_sym>();
    link->setAlert_mc(dialog.get());
    // Handing over the same dialog again must not add a second listener, or the one answer below
    // would be passed on twice.
    link->setAlert_mc(dialog.get());
    EXPECT_EQ(dialog->signalReceiver(), "kvtSocket");
    seen.clear();
    dialog->signal.dispatch("kvtSocket", signalRecord("ALERTSYM", Value("ENDAPPOK")));
    EXPECT_EQ(seen, (std::vector<std::string>{"FromKvtSocket|ALERTSYM|ENDAPPOK"}));

    // A note goes to the new dialog, with its one OK button.
    server->sendNote("Hallo");
    advance(1000);
    EXPECT_TRUE(dialog->visible());
    EXPECT_EQ(dialog->NOTEOK, "alertSentNote");
    // The dialog set by makeLink has been replaced and is no longer used.
    EXPECT_EQ(alert.shown, 0);
}

// The link uses a dialog without owning it, so it has to notice or be told when the dialog goes.
TEST_F(LinkServerTest, ADialogThatGoesIsNoLongerUsed) {
    connectAndRegister();
    // Sends a note and counts the warnings it causes: 0 when a dialog showed it, 1 when there was
    // none.
    const auto noteAndCountWarnings = [this] {
        traceLines.clear();
        server->sendNote("Hallo");
        advance(1000);
        return std::count_if(traceLines.begin(), traceLines.end(), [](const std::string& l) {
            return l.find("no alert dialog to show") != std::string::npos;
        });
    };
    // Held by a shared pointer: its going is seen without a word.
    auto shared = std::make_shared<alert_sym>();
    link->setAlert_mc(shared.get());
    // This ends the dialog, as the link holds no share that would keep it alive.
    shared.reset();
    EXPECT_EQ(noteAndCountWarnings(), 1);
    // Held otherwise: the owner says so.
    auto owned = std::make_unique<alert_sym>();
    link->setAlert_mc(owned.get());
    EXPECT_EQ(noteAndCountWarnings(), 0);
    EXPECT_TRUE(owned->visible());
    // Has to come before the reset: the link cannot see a dialog held by a unique pointer go, and
    // would use a dead object.
    link->setAlert_mc(nullptr);
    owned.reset();
    EXPECT_EQ(noteAndCountWarnings(), 1);
    // A dialog of the link's own interface.
    link->setAlertDialog(&alert);
    EXPECT_EQ(noteAndCountWarnings(), 0);
    EXPECT_EQ(alert.shown, 1);
    link->setAlertDialog(nullptr);
    EXPECT_EQ(noteAndCountWarnings(), 1);
    // Still 1, so the note after the removal did not reach the old dialog.
    EXPECT_EQ(alert.shown, 1);
}

// Each call starts the wait again and replaces the text, so five calls give one message with the
// last text.
TEST_F(LinkServerTest, TraceTextsLeaveOnceAfterTheLastCall) {
    connectAndRegister();
    server->clearReceived();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(link->sentTraceString("t" + std::to_string(i)));
        advance(500);
    }
    // The loop already ran 500 ms past the last call, so this reaches 1999 ms of the 2000 ms wait.
    advance(1499);
    EXPECT_EQ(countReceived("trace"), 0u);
    // One millisecond ends the wait, and the pacing timer writes the frame 500 ms later.
    advance(1 + 500);
    ASSERT_EQ(countReceived("trace"), 1u);
    EXPECT_EQ(server->received().back().daten, "t5");
}

TEST_F(LinkServerTest, AnUnreachableServerIsTracedWithoutItsHostAndPort) {
    net.setRefuseConnections(true);
    makeLink();
    // Switched on before runDue, so the failing attempt is traced too.
    link->setLocalTrace(true);
    runDue();
    advance(3000);
    EXPECT_EQ(socketStatus(), Stati::IOERROR);
    // Shows that the error was traced at all; otherwise the loop below could pass on an empty
    // trace.
    EXPECT_TRUE(std::any_of(traceLines.begin(), traceLines.end(),
                            [](const std::string& l) { return l.find("I/O error") != std::string::npos; }));
    for (const auto& l : traceLines) {
        EXPECT_EQ(l.find(kServerHost), std::string::npos) << l;
        EXPECT_EQ(l.find(":3000"), std::string::npos) << l;
    }
}

// Runs a full registration, a key, a compliance record and a note with the local trace on, then
// searches every line for their contents.
TEST_F(LinkServerTest, NoSecretReachesTheTrace) {
    makeLink();
    link->setLocalTrace(true);
    runDue();
    ASSERT_TRUE(link->sentAdress(kDeviceA, installedDoc, installed, kRandomA));
    advance(3000);
    ASSERT_TRUE(Stati::getInstance().rndStatusConfirmed());
    link->sendKeyData(link->getRandom());
    link->sendComplianceData("secret-record");
    server->sendNote("secret-note");
    advance(3000);
    // Worked out here rather than taken from the link, so the search does not depend on what
    // getRandom returns.
    const std::string code = AESEncryption::makeHashAS(cutDigest(kRandomA)).substr(0, 9);
    // The names of messages may be traced. This line proves that the key message was, so the
    // search below has something to look through.
    EXPECT_TRUE(std::any_of(traceLines.begin(), traceLines.end(),
                            [](const std::string& l) { return l.find("\"key\" queued") != std::string::npos; }));
    for (const auto& l : traceLines) {
        // "secret-" catches both the record and the note, and the quoted "daten" catches a record
        // printed whole as JSON.
        for (const std::string& secret : {LinkSettings::kDefaultKey, LinkSettings::kDefaultVector,
                                          cutDigest(kRandomA), code, kRandomA, std::string("secret-"),
                                          std::string("\"daten\"")}) {
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
        }
    }
}

}  // namespace
}  // namespace mivra::test
