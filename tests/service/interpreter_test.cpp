// The answer interpreter: the compliance record on the start answer, the words of the
// controller, the forwarded copies, the choice between two devices' answers, halts seen in
// the readings.

#include <algorithm>

#include "catalogue/kvt_socket.h"
#include "runtime/socket.h"
#include "service/compliance_record.h"
#include "service_fixture.h"
#include "sim/sim_server.h"

namespace mivra::test {
namespace {

using H = service_sym_handler;

// A 20-byte answer, all "00" but the code and the bytes given.
Value answerBytes(const char* code, std::initializer_list<std::pair<int, const char*>> bytes = {}) {
    // Positions run from 0 to 19 and are not checked. The texts are hexadecimal, so "18" stands
    // for 24, and a pair for position 0 would replace the code.
    std::vector<std::string> b(20, "00");
    b[0] = code;
    for (const auto& [i, t] : bytes) b[static_cast<std::size_t>(i)] = t;
    Value list = Value::list();
    for (const auto& t : b) list.push(Value(t));
    return list;
}

// The shape in which one device's answer sits under "deviceA" or "deviceB". It carries its own
// key, which may differ from the key of the outer record when two devices answer different
// commands.
Value answerRecord(const std::string& key, const std::string& address, Value bytes) {
    return Value::record({{"key", Value(key)}, {"value", std::move(bytes)}, {"address", Value(address)}});
}

// The tests feed records or words straight into interpretString, or let the simulated device
// answer, and then read the outcome from the settings, the traces, the recorded messages in sent
// and the device's command log.
class InterpreterTest : public ServiceTest {
protected:
    // The last start answer device A gave, as the device sent it.
    Frame lastStartAnswer() const {
        // Searched from the back, so that of several starts the newest counts. A default frame
        // comes back if no answer with code 6 was given.
        for (auto it = devA->exchanges().rbegin(); it != devA->exchanges().rend(); ++it)
            if (it->answer[0] == 6) return it->answer;
        return {};
    }
    // The forwarded COMMANDO records.
    std::vector<Value> forwarded() const {
        // Both the channel and the key must match, because status words and messages for other
        // channels are recorded in the same list.
        std::vector<Value> out;
        for (const auto& [c, r] : sent)
            if (c == service_sym::CHANNEL_FROM_SERVICE_SYM && r.get("key").asText() == service_sym::KEY_COMMANDO)
                out.push_back(r);
        return out;
    }
    // The forwarded words (records without a device answer).
    std::vector<Value> forwardedWords() const {
        // An answer goes up with a "deviceA" part and a word without one, so the missing field is
        // what tells the two apart.
        std::vector<Value> out;
        for (const auto& r : forwarded())
            if (!r.has("deviceA")) out.push_back(r);
        return out;
    }
    // The caller takes the length of the command log before the action and passes it as from, so
    // commands sent while connecting or starting are not counted.
    std::vector<int> commandsOf(const sim::SimDevice& d, std::size_t from, int code) const {
        std::vector<int> out;
        for (int c : codesFrom(d, from))
            if (c == code) out.push_back(c);
        return out;
    }
};

// Two starts in a row: the first record must carry the programme and origin of its own start, and
// the second must be added behind it without replacing it.
TEST_F(InterpreterTest, AStartAnswerIsDocumentedForTheProgrammeItStartedAndKeptWhileTheLinkIsDown) {
    connect({kA});
    Stati::getInstance().setProgOrigin("partner.app");
    run(kSchlaf);                                 // the device ran nothing before: its readings say 0
    ASSERT_EQ(Stati::getInstance().appStatus(), Stati::PLAYOK);
    // The expected text is worked out from the bytes the device really sent, so the test does not
    // depend on the counters the simulator happens to hold.
    const Frame a = lastStartAnswer();
    const Value kept = settings().compliancedata();
    ASSERT_EQ(kept.size(), 1u);
    // The counters are in base 255, not 256: bytes 1 and 2 give 255 * 1 + 2 = 257. The four-byte
    // figures are nested in the same way, so 0, 0, 1, 0 gives 255.
    const std::string expected = "25/12/24/" + std::to_string(kSchlaf) + "/" + std::to_string(255 * a[3] + a[4]) + "/" +
                                 std::to_string(((255 * a[5] + a[6]) * 255 + a[7]) * 255 + a[8]) + "/" +
                                 std::to_string(((255 * a[9] + a[10]) * 255 + a[11]) * 255 + a[12]) + "/SCHLAF/MIV/partner.app";
    EXPECT_EQ(kept.at(0).asText(), expected);
    EXPECT_EQ(settings().origin(), "partner.app");
    EXPECT_EQ(settings().programmString(), std::to_string(kSchlaf) + "/" + store().getLabelByIndex(kSchlaf));

    // The next start is of another programme, with an origin that is no plain token.
    advance(2500);  // readings of the first programme arrive
    // The slash separates the fields of the record, so an origin containing one would shift them.
    // It is replaced as a whole by "AS", in the record and in the settings alike.
    Stati::getInstance().setProgOrigin("../etc");
    store().aktuelleProgrammNr = 2;
    auto r = row(2);
    // This start goes through writeParameterAndSend with its own row and button. The number and
    // the row have to name the same programme, since the record is checked for both "/2/" and the
    // label.
    screen->writeParameterAndSend(r, nullptr, button("entspannung_mc"), false);
    advance(1000);
    ASSERT_EQ(settings().compliancedata().size(), 2u);
    const std::string second = settings().compliancedata().at(1).asText();
    EXPECT_NE(second.find("/2/"), std::string::npos) << second;
    EXPECT_NE(second.find("/ENTSPANNUNG/MIV/AS"), std::string::npos) << second;
    EXPECT_EQ(settings().origin(), "AS");
}

// Byte 13, the day, stays "00" while month (0C = 12) and year (18 = 24) are set, so a single zero
// part is enough to suppress the record. The origin stays as it was too, yet the start still
// counts and leads to PLAYOK.
TEST_F(InterpreterTest, AStartAnswerWithoutADateDocumentsNothingButNamesTheProgramme) {
    connect({kA});
    settings().setOrigin("before");
    store().aktuelleProgrammNr = kSchlaf;
    screen->interpretString(Value::record({{"key", Value(H::STARTGENERATOR)},
                                           {"deviceA", answerRecord(H::STARTGENERATOR, kA, answerBytes("06", {{14, "0C"}, {15, "18"}}))},
                                           {"protokoll_error", Value(false)}}));
    EXPECT_EQ(settings().compliancedata().size(), 0u);
    EXPECT_EQ(settings().origin(), "before");
    EXPECT_EQ(settings().programmString(), std::to_string(kSchlaf) + "/" + store().getLabelByIndex(kSchlaf));
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PLAYOK);
}

// The counterpart of the test with the link down: here a server listens on the loopback network,
// and the record has to arrive there instead of staying in the settings.
TEST_F(InterpreterTest, ARecordTheLinkTakesIsSentAndNotKept) {
    LoopbackNetwork net;
    sim::SimServerOptions o;
    o.complianceFile = storageDir() + "/compliance.jsonl";
    sim::SimServer server(o);
    ASSERT_TRUE(server.listen(net.makeListener(), "kvt.test", 3000));
    // The factory is installed before init opens the link. It holds net by reference, so no link
    // made by it may be used after net has gone.
    setServerLinkFactory([&net](Programme&, const std::string& host) -> std::unique_ptr<ServerLink> {
        LinkStore hooks;
        hooks.dispatch = [](const std::string&, const std::string&, const std::string&) {};
        hooks.writeCatalogue = [](const std::string&) { return false; };
        hooks.dropButtonTable = [] {};
        return std::make_unique<KvtSocket>(std::move(hooks), host, LinkSettings{}, net.makeSocket());
    });
    store().init("kvt.test");
    advance(100);
    connect({kA});
    run(kSchlaf);
    advance(2000);
    // An empty list alone would also fit a start that built no record. Only together with the name
    // the server received does it show that the record was sent.
    EXPECT_EQ(settings().compliancedata().size(), 0u);
    const auto names = server.receivedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "compliance"), names.end());
    // Drops the store while net and server still exist; both are locals of this test and end
    // before the fixture is torn down.
    store().resetInstance();
}

// The outer key names the start while A's own record is a reading, so the answer to document has
// to be picked by the key inside each device's record and not by its position.
TEST_F(InterpreterTest, InTwoDeviceRunsTheStartAnswerOfTheOtherDeviceIsDocumented) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    store().aktuelleProgrammNr = kSchlaf;
    // A still reports readings while B has answered the start: B's answer is acted on.
    screen->interpretString(Value::record(
        {{"key", Value(H::STARTGENERATOR)},
         {"deviceA", answerRecord(H::READMESSWERTE, kA, answerBytes("03", {{7, "01"}}))},
         {"deviceB", answerRecord(H::STARTGENERATOR, kB, answerBytes("06", {{3, "01"}, {4, "02"}, {13, "01"}, {14, "02"}, {15, "03"}}))},
         {"protokoll_error", Value(false)}}));
    ASSERT_EQ(settings().compliancedata().size(), 1u);
    // From B's bytes: 13 to 15 give the date 1/2/3, and bytes 3 and 4 give 255 * 1 + 2 = 257
    // treatments. The duration and charge bytes are zero.
    EXPECT_EQ(settings().compliancedata().at(0).asText(), "1/2/3/0/257/0/0/SCHLAF/MIV/AS");
}

TEST_F(InterpreterTest, TheForwardedAnswerIsACopyAndTheHubKeepsItsOwn) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    // Both devices are read once so that the hub holds an answer of B, which the second round,
    // asked of A alone, can send along.
    hub().ReadMesswerte({kA, kB});
    advance(500);
    ASSERT_FALSE(forwarded().empty());
    const Value bStored = hub().objB();
    ASSERT_TRUE(bStored.get("value").isList());
    // Emptied so that the single record counted below can come only from the reading of A.
    sent.clear();
    // B stays silent; A's next answer goes up with B's last one.
    hub().ReadMesswerte({kA});
    advance(500);
    ASSERT_EQ(forwarded().size(), 1u);
    const Value out = forwarded().front();
    // In the forwarded record the list has become text, followed by a comma, the device's address
    // and a carriage return. The hub's own value has to stay a list, or the next round would
    // append address and ending to a text that already has them.
    EXPECT_EQ(out.get("deviceB").get("value").asText(), bStored.get("value").toString() + "," + kB + "\r");
    EXPECT_EQ(out.get("deviceA").get("value").asText(), hub().objA().get("value").toString() + "," + kA + "\r");
    EXPECT_EQ(out.get("protokoll_error").asBool(true), false);
    EXPECT_TRUE(hub().objA().get("value").isList());
    EXPECT_TRUE(hub().objB().get("value").isList());
    // Still 20 entries: the address and the ending were not pushed onto the stored list.
    EXPECT_EQ(hub().objB().get("value").size(), 20u);
}

TEST_F(InterpreterTest, UnusableInputsAreDroppedWithTheirTrace) {
    // With mode 2 set, the third input pairs a good answer of A with an empty record of B. It must
    // be dropped whole, so A's half is not forwarded either.
    settings().setModus(2);
    const Value inputs[] = {
        Value::record({{"key", Value("X")}, {"deviceA", Value::record()}}),
        Value::record({{"key", Value("X")}, {"value", Value("ReConnectAgain!")}}),  // no address
        Value::record({{"key", Value("X")}, {"deviceA", answerRecord("X", kA, answerBytes("03"))}, {"deviceB", Value::record()}}),
    };
    for (const auto& in : inputs) screen->interpretString(in);
    EXPECT_TRUE(forwarded().empty());
    EXPECT_TRUE(traced("Fehlerhaftes Object deviceA"));
    EXPECT_TRUE(traced("Fehlerhaftes Object deviceB"));
}

TEST_F(InterpreterTest, WordsAreForwardedWithACarriageReturnExceptAnIntensityStepActedOn) {
    connect({kA});
    auto b = run(kSchlaf);
    // Taken once for the whole test, so the counts below are running totals since this point.
    const std::size_t from = devA->commandCodes().size();
    screen->interpretString(Value(service_sym::WORD_PLUS));  // free line: the step goes out
    advance(500);
    EXPECT_EQ(commandsOf(*devA, from, 0x0C).size(), 2u);  // two phases
    EXPECT_TRUE(forwardedWords().empty());
    // Set by hand to hold the line busy. The word is then passed to the controller instead of
    // being turned into a step, and it must not get lost.
    screen->sequenzRunning = true;  // while a two-phase command runs the word is not acted on
    screen->interpretString(Value(service_sym::WORD_PLUS));
    ASSERT_EQ(forwardedWords().size(), 1u);
    EXPECT_EQ(forwardedWords().back().get("value").asText(), "Plus\r");
    screen->sequenzRunning = false;
    // Unlike a step, Exit does both: the stop, code 7, goes to the device, and the word is
    // forwarded as well.
    screen->interpretString(Value(service_sym::WORD_EXIT));
    advance(500);
    EXPECT_EQ(commandsOf(*devA, from, 7).size(), 1u);
    EXPECT_EQ(forwardedWords().back().get("value").asText(), "Exit\r");
    EXPECT_FALSE(screen->buttonExists);
    screen->interpretString(Value(service_sym::WORD_EXIT));  // no running button: no stop
    advance(500);
    // Still one stop in total, because the first Exit released the button and the second found
    // none to stop.
    EXPECT_EQ(commandsOf(*devA, from, 7).size(), 1u);
}

TEST_F(InterpreterTest, AnIntensityStepAskedWhileACommandIsOutWaitsForTheNextReadings) {
    connect({kA});
    auto b = run(kSchlaf);
    // Marks a command as out without sending one, so the state lasts until pendingOFF and does not
    // depend on the timing of an answer.
    b->pendingON();
    const std::size_t from = devA->commandCodes().size();
    screen->interpretString(Value(service_sym::WORD_PLUS));
    EXPECT_TRUE(screen->camePendingIncrement);
    b->pendingOFF();
    // The remembered step is carried out when readings are interpreted, so a reading is requested
    // here. By then pendingOFF must have been called, or the step would find the button still
    // waiting.
    screen->ReadMesswerte();
    advance(3000);
    EXPECT_FALSE(screen->camePendingIncrement);
    EXPECT_GE(commandsOf(*devA, from, 0x0C).size(), 2u);
    EXPECT_TRUE(traced("INKREMENTANTWORT camePendingIncrement"));
}

// With no button to act on, the word is neither sent to the device nor forwarded. That differs
// from the busy line, where it is forwarded.
TEST_F(InterpreterTest, PlusWithoutARunningButtonDoesNothing) {
    connect({kA});
    const std::size_t from = devA->commandCodes().size();
    screen->interpretString(Value(service_sym::WORD_PLUS));
    advance(500);
    EXPECT_TRUE(commandsOf(*devA, from, 0x0C).empty());
    EXPECT_TRUE(forwardedWords().empty());
}

TEST_F(InterpreterTest, ReconnectAgainScansOnlyOnAndroid) {
    connect({kA});
    const int before = radioCalls("startscan");
    // The first entry is the platform name, on which the choice to scan depends. On iOS the word
    // still reaches the controller, but the radio gets no scan request.
    screen->setPhoneInfoXML({"IOS", "17", "Apple", "iPhone"});
    screen->interpretString(Value::record({{"value", Value(service_sym::WORD_RECONNECT_AGAIN)}, {"address", Value(kA)}}));
    EXPECT_EQ(radioCalls("startscan"), before);
    EXPECT_EQ(forwarded().back().get("value").asText(), "ReConnectAgain!\r");
    settings().setAddress(MySharedObject::kNoDevice);
    screen->setPhoneInfoXML({"Android", "14", "Google", "Pixel"});
    screen->interpretString(Value::record({{"value", Value(service_sym::WORD_RECONNECT_AGAIN)}, {"address", Value(kA)}}));
    EXPECT_EQ(radioCalls("startscan"), before + 1);
}

TEST_F(InterpreterTest, RescanAgainForgetsThePairedDevices) {
    connect({kA});
    // Leaves half an address in the entry field, to show that the rescan empties the field as well
    // as showing it.
    screen->sysIDin_txt->setText("C4:7F");
    screen->interpretString(Value(service_sym::WORD_RESCAN_AGAIN));
    EXPECT_EQ(settings().address(), MySharedObject::kNoDevice);
    EXPECT_EQ(settings().address_B(), MySharedObject::kNoDevice);
    EXPECT_EQ(settings().modus(), 1);
    EXPECT_EQ(screen->sysIDin_txt->text(), "");
    EXPECT_TRUE(screen->sysIDin_txt->visible());
}

// The halt is seen only in the readings; no button was tapped. The screen has to pass it on to the
// partner and bring its own state to PAUSEOK.
TEST_F(InterpreterTest, AHaltOfOneOfTwoDevicesHaltsTheOther) {
    auto devB = addDevice(kB);
    connect({kA, kB});
    store().aktuelleProgrammNr = kSchlaf;
    auto b = button();
    screen->setPendingMC(b);
    b->enableButtonAni();
    notifications();
    const std::size_t fromA = devA->commandCodes().size(), fromB = devB->commandCodes().size();
    // Byte 5 set to "01" leaves 1 * 256 + 0 = 256 seconds to run, so the readings describe a
    // programme that is not over. Only the status in byte 7 differs between the calls.
    auto reading = [&](const char* statusA, const char* statusB) {
        screen->interpretString(Value::record(
            {{"key", Value(H::READMESSWERTE)},
             {"deviceA", answerRecord(H::READMESSWERTE, kA, answerBytes("03", {{7, statusA}, {5, "01"}}))},
             {"deviceB", answerRecord(H::READMESSWERTE, kB, answerBytes("03", {{7, statusB}, {5, "01"}}))},
             {"protokoll_error", Value(false)}}));
    };
    Stati::getInstance().setWindowStatus(Stati::APPFORGROUND);
    const std::size_t posted = notifications().posted().size();
    reading("0B", "01");  // A halted (0x0B AND 7 = 3), B running
    advance(500);
    // The state now repeats on both devices. Neither reading may send another halt or post another
    // notification.
    reading("0B", "0B");
    reading("0B", "0B");
    EXPECT_EQ(notifications().posted().size(), posted + 1) << "one halt, one notification";
    EXPECT_EQ(commandsOf(*devB, fromB, 8).size(), 1u);
    // A halted by itself, so it must not be sent a halt; only the partner needs one.
    EXPECT_TRUE(commandsOf(*devA, fromA, 8).empty());
    EXPECT_EQ(Stati::getInstance().progStatus(), Stati::PAUSEOK);
    EXPECT_TRUE(screen->halted_bol);
    EXPECT_TRUE(b->exit_mc()->visible());
    EXPECT_TRUE(traced("ANWENDUNG HALT"));
}

// Byte 7 is left at "00", the idle status. The view ends and the button is kept as lastPending_mc,
// but the app status stays as it was, unlike after a lost link, which sets STOP.
TEST_F(InterpreterTest, AReadingWithStatusIdleEndsTheRunningView) {
    connect({kA});
    auto b = run(kSchlaf);
    ASSERT_TRUE(screen->buttonExists);
    const std::string app = Stati::getInstance().appStatus();
    screen->interpretString(Value::record({{"key", Value(H::READMESSWERTE)},
                                           {"deviceA", answerRecord(H::READMESSWERTE, kA, answerBytes("03"))},
                                           {"protokoll_error", Value(false)}}));
    EXPECT_FALSE(screen->buttonExists);
    EXPECT_EQ(screen->lastPending_mc, b);
    EXPECT_TRUE(traced("ANWENDUNG ENDE"));
    EXPECT_EQ(Stati::getInstance().appStatus(), app);
}

TEST_F(InterpreterTest, AProtocolErrorChangesNothingButIsForwarded) {
    connect({kA});
    sent.clear();
    // The date 1/1/1 is complete, so without the error flag this answer would have been
    // documented. That no record appears is therefore due to the flag alone.
    screen->interpretString(Value::record({{"key", Value(H::STARTGENERATOR)},
                                           {"deviceA", answerRecord(H::STARTGENERATOR, kA, answerBytes("06", {{13, "01"}, {14, "01"}, {15, "01"}}))},
                                           {"protokoll_error", Value(true)}}));
    EXPECT_NE(Stati::getInstance().progStatus(), Stati::PLAYOK);
    EXPECT_EQ(settings().compliancedata().size(), 0u);
    EXPECT_EQ(forwarded().size(), 1u);
    EXPECT_TRUE(traced("Protokoll Fehler: A:06,"));
}

}  // namespace
}  // namespace mivra::test
