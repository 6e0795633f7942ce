/*
 * Drives the binding from both ends: the command words and arguments it sends to an extension
 * context, and the events it raises from the statuses that come back. Most tests put a recording
 * context in its place through a factory registered under the binding's extension id, while the
 * last two run over the shared simulated radio. The context is class-wide state, so the fixtures
 * forget it before and after a test, and initialize has to come before the commands under test.
 * Statuses are queued, so a test posts them, runs the due work and then looks at what was heard.
 * The error of a failed initialize is different: it is raised inside the call.
 */
#include "native/zavude.h"

#include <functional>
#include <gtest/gtest.h>

#include "core/user_trace.h"
#include "platform/extension_context.h"
#include "platform/sim_radio.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// A Bluetooth context that records every call and answers what the test sets.
class FakeBle : public platform::ExtensionContext {
public:
    // The arguments are copied in, so a test can read them long after the call has returned.
    struct Call {
        std::string word;
        std::vector<Value> args;
    };
    // The call is recorded before the answer is looked up, so words without an answer are counted
    // too. Such a word gets an undefined Value rather than a failure, and a test has to set just
    // the answers it depends on.
    Value call(const std::string& word, const std::vector<Value>& args) override {
        calls.push_back({word, args});
        auto it = answers.find(word);
        return it == answers.end() ? Value() : it->second;
    }
    // Lets a test play the native side. Listeners hear nothing until the test runs the due work.
    void status(const std::string& code, const std::string& level) { postStatus(code, level); }

    std::vector<Call> calls;
    // Keyed by the word alone: the same answer comes back for whatever arguments and as often as
    // asked, until a test overwrites it.
    std::map<std::string, Value> answers;
};

class ZAVUdeTest : public test::VirtualClockTest {
protected:
    // The old context is forgotten first. If one were left over, initialize would reuse it and
    // never ask the factory set here.
    ZAVUdeTest() {
        ZAVUde::forgetContext();
        // The factory reads failToMake and fake each time it is asked, so a test can change them
        // halfway. Attempts are counted before the failure is decided, so a refused request also
        // raises made.
        platform::Extensions::setFactory(ZAVUde::kExtensionId, [this](const std::string& type) {
            ++made;
            contextType = type;
            return failToMake ? nullptr : fake;
        });
        // Success is the starting point for the tests here; without this entry the fake would
        // answer undefined. Tests of a failed start overwrite it.
        fake->answers["initialize"] = Value(true);
    }
    // The factory captured this fixture's pointer, so it has to be replaced before the fixture is
    // gone. Forgetting the context keeps the next test from talking to this test's fake.
    ~ZAVUdeTest() override {
        ZAVUde::forgetContext();
        platform::Extensions::restoreDefaults();
    }

    // Every event type the binding can raise, heard on one object.
    void listenAll(ZAVUde& b, std::vector<std::pair<std::string, std::string>>& heard) {
        // The recorder keeps a reference to the caller's vector, so no event may be dispatched to
        // it once that vector is gone.
        auto record = [&heard](Event& e) {
            auto* d = dynamic_cast<BluetoothDataEvent*>(&e);
            heard.emplace_back(e.type(), d ? d->data().value_or("<none>") : "<plain>");
        };
        // This type is a plain event and is added by hand; the loop below covers the data events.
        b.addEventListener(BluetoothEvent::BLUETOOTH_ANE_INITIALIZED, record);
        for (const auto& t : BluetoothDataEvent::allTypes()) b.addEventListener(t, record);
    }

    // Shared, so that the test can keep setting answers and posting statuses on the very object
    // the factory hands out.
    std::shared_ptr<FakeBle> fake = std::make_shared<FakeBle>();
    // May be switched during a test; it takes effect the next time the factory is asked.
    bool failToMake = false;
    // Counts the requests to the factory, the failed ones included, not the contexts that came out
    // of it.
    int made = 0;
    // Starts as a marker, so a test can tell a type the factory was given from a factory that was
    // never asked.
    std::string contextType = "<unset>";
};

// Runs each row on one initialized binding and expects exactly one call to the context, with the
// row's word and at most one argument.
TEST_F(ZAVUdeTest, EveryOperationSendsItsWordAndArgument) {
    ZAVUde b;
    ASSERT_TRUE(b.initialize());
    EXPECT_EQ(contextType, "");

    struct Row {
        const char* word;
        // A std::function and not a plain pointer, because some rows capture addr or json by
        // reference. Both are declared before the table and outlive it.
        std::function<void(ZAVUde&)> op;
        Value arg;  // undefined: the word goes alone
    };
    const std::string addr = "C0:FF:EE:00:00:01";
    const std::string json = R"({"serviceUuid":"bb60"})";
    // Overloaded operations have a row for each form. Some change the word: autoconnect() sends
    // getautoconnect, autoconnect(false) sends setautoconnect. Others keep it and differ by the
    // argument alone, as getvalueasHEX does. The words are matched exactly, including their uneven
    // capitals, so they cannot be tidied on one side only.
    const std::vector<Row> rows = {
        {"isSupported", [](ZAVUde& z) { z.isSupported(); }, Value()},
        {"enableState", [](ZAVUde& z) { z.enableState(true); }, Value(true)},
        {"enable", [](ZAVUde& z) { z.enable(); }, Value()},
        {"disable", [](ZAVUde& z) { z.disable(); }, Value()},
        {"enableBluetooth", [](ZAVUde& z) { z.enableBluetooth(); }, Value()},
        {"connect", [&](ZAVUde& z) { z.connect(addr); }, Value(addr)},
        {"connect", [](ZAVUde& z) { z.connect(); }, Value("")},
        {"disconnect", [&](ZAVUde& z) { z.disconnect(addr); }, Value(addr)},
        {"startscan", [](ZAVUde& z) { z.startscan(); }, Value("")},
        {"startscan", [](ZAVUde& z) { z.startscan("bb60"); }, Value("bb60")},
        {"stopscan", [](ZAVUde& z) { z.stopscan(); }, Value()},
        {"getautoconnect", [](ZAVUde& z) { z.autoconnect(); }, Value()},
        {"setautoconnect", [](ZAVUde& z) { z.autoconnect(false); }, Value(false)},
        {"writeresponse", [](ZAVUde& z) { z.writeresponse(); }, Value()},
        {"writeresponse", [](ZAVUde& z) { z.writeresponse(true); }, Value(true)},
        {"getvalueasHEX", [](ZAVUde& z) { z.getvalueasHEX(); }, Value()},
        {"getvalueasHEX", [](ZAVUde& z) { z.getvalueasHEX(false); }, Value(false)},
        {"getvalueasDEZ", [](ZAVUde& z) { z.getvalueasDEZ(); }, Value()},
        {"getvalueasDEZ", [](ZAVUde& z) { z.getvalueasDEZ(true); }, Value(true)},
        {"getvalueasBase64", [](ZAVUde& z) { z.getvalueasBase64(); }, Value()},
        {"getvalueasBase64", [](ZAVUde& z) { z.getvalueasBase64(true); }, Value(true)},
        {"getrssi", [](ZAVUde& z) { z.getrssi(); }, Value()},
        {"getrssi", [](ZAVUde& z) { z.getrssi(true); }, Value(true)},
        {"services", [&](ZAVUde& z) { z.services(addr); }, Value(addr)},
        {"read", [&](ZAVUde& z) { z.read(json); }, Value(json)},
        {"write", [&](ZAVUde& z) { z.write(json); }, Value(json)},
        {"isNotificationEnabled", [&](ZAVUde& z) { z.isNotificationEnabled(json); }, Value(json)},
        {"rssi", [&](ZAVUde& z) { z.rssi(addr); }, Value(addr)},
        {"isEnabled", [](ZAVUde& z) { z.isEnabled(); }, Value()},
        {"isScanning", [](ZAVUde& z) { z.isScanning(); }, Value()},
        {"isConnected", [&](ZAVUde& z) { z.isConnected(addr); }, Value(addr)},
        {"reconnect", [&](ZAVUde& z) { z.reconnect(addr); }, Value(addr)},
        {"close", [&](ZAVUde& z) { z.close(addr); }, Value(addr)},
        {"getScanperiod", [](ZAVUde& z) { z.Scanperiod(); }, Value()},
        {"setScanperiod", [](ZAVUde& z) { z.Scanperiod(9000); }, Value(9000)},
        {"KelvaroAutoRead", [](ZAVUde& z) { z.KelvaroAutoRead(); }, Value()},
        {"setKelvaroAutoRead", [](ZAVUde& z) { z.KelvaroAutoRead(true); }, Value(true)},
        {"CharacteristicReadNotify", [&](ZAVUde& z) { z.CharacteristicReadNotify(json); }, Value(json)},
        {"isDiscovered", [&](ZAVUde& z) { z.isDiscovered(addr); }, Value(addr)},
        {"enableLocation", [](ZAVUde& z) { z.enableLocation(); }, Value()},
        {"isEnabledLocation", [](ZAVUde& z) { z.isEnabledLocation(); }, Value()},
        {"getOsVersion", [](ZAVUde& z) { z.getOsVersion(); }, Value()},
        {"setDebugMode", [](ZAVUde& z) { z.setDebugMode(true); }, Value(true)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        // Drops the calls of initialize and of the rows before, so that the count of one belongs
        // to this row.
        fake->calls.clear();
        row.op(b);
        // Fatal, because the next lines index the first call and would read past the end of an
        // empty list.
        ASSERT_EQ(fake->calls.size(), 1u);
        EXPECT_EQ(fake->calls[0].word, row.word);
        // An undefined arg in the row means an empty argument list, which is not the same as a
        // list holding one undefined value.
        if (row.arg.isUndefined()) {
            EXPECT_TRUE(fake->calls[0].args.empty());
        } else {
            ASSERT_EQ(fake->calls[0].args.size(), 1u);
            EXPECT_EQ(fake->calls[0].args[0], row.arg);
        }
    }
    // isInitialized is answered by the binding itself.
    fake->calls.clear();
    EXPECT_TRUE(b.isInitialized());
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(ZAVUdeTest, AnswersAreTakenAsTheirTypes) {
    ZAVUde b;
    ASSERT_TRUE(b.initialize());
    // Set after initialize, which works because the fake looks answers up at the moment of each
    // call.
    fake->answers["connect"] = Value(true);
    fake->answers["write"] = Value(false);
    fake->answers["getOsVersion"] = Value("13");
    EXPECT_TRUE(b.connect("AA:BB:CC:DD:EE:FF"));
    EXPECT_FALSE(b.write("{}"));
    EXPECT_EQ(b.getOsVersion(), "13");

    struct Period {
        double answer;
        int ms;
    };
    // The number is cut towards zero, not rounded: 9000.9 gives 9000, and -0.5 gives 0, where
    // rounding down would give -1.
    for (const Period p : {Period{9000, 9000}, Period{9000.9, 9000}, Period{-0.5, 0}}) {
        fake->answers["getScanperiod"] = Value(p.answer);
        EXPECT_EQ(b.Scanperiod(), p.ms) << p.answer;
    }
}

TEST_F(ZAVUdeTest, TwoInitializeCallsMakeOneContextAndAnswerByTheSecond) {
    ZAVUde b;
    EXPECT_TRUE(b.initialize());
    // Changed between the two calls, so the result shows which answer counts.
    fake->answers["initialize"] = Value(false);
    std::vector<std::pair<std::string, std::string>> heard;
    // Listeners join after the first initialize, so what they hear inside the test comes from the
    // second one.
    listenAll(b, heard);
    EXPECT_FALSE(b.initialize());
    // The second call finds the class-wide context and does not go back to the factory, yet it
    // sends the word initialize again, as the count below shows.
    EXPECT_EQ(made, 1);
    int initializes = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& c : fake->calls) initializes += c.word == "initialize";
    EXPECT_EQ(initializes, 2);
    // The error comes at once, inside the call.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, "BLUETOOTH_INSTANCE_ERROR");
    EXPECT_EQ(heard[0].second, R"({"error":"NOT_INITIALIZED"})");
    // The earlier success does not stick: the state follows the latest answer.
    EXPECT_FALSE(b.isInitialized());
}

TEST_F(ZAVUdeTest, AContextThatCannotBeMadeRaisesTheInstanceError) {
    failToMake = true;
    ZAVUde b;
    std::vector<std::pair<std::string, std::string>> heard;
    listenAll(b, heard);
    std::vector<std::string> console;
    UserTrace::getInstance().setConsole(true);
    // The sink refers to the local vector, so it has to be taken away again before the test ends.
    UserTrace::getInstance().setConsoleSink([&console](const std::string& line) { console.push_back(line); });
    // Not a fatal check: returning here would leave the sink pointing at a vector that no longer
    // exists.
    EXPECT_FALSE(b.initialize());
    UserTrace::getInstance().setConsoleSink(nullptr);
    UserTrace::getInstance().setConsole(false);
    EXPECT_EQ(console, std::vector<std::string>{"initialize Kontext kann nicht erstellt werden"});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].second, R"({"error":"NOT_INITIALIZED"})");
    // The failed attempt leaves no context behind, which is what lets the later initialize ask the
    // factory again.
    EXPECT_FALSE(ZAVUde::hasContext());
    // Without a context commands send nothing and answer false.
    EXPECT_FALSE(b.connect("AA:BB:CC:DD:EE:FF"));
    // A later initialize tries again.
    failToMake = false;
    EXPECT_TRUE(b.initialize());
    // One refused request and one that succeeded.
    EXPECT_EQ(made, 2);
}

TEST_F(ZAVUdeTest, StatusTableRaisesDropsAndPassesDataUnchanged) {
    ZAVUde b;
    ASSERT_TRUE(b.initialize());
    std::vector<std::pair<std::string, std::string>> heard;
    listenAll(b, heard);

    // For rows that are not raised the data is not looked at.
    struct Row {
        std::string code, level;
        bool raised;
        std::string data;  // "<plain>" for a BluetoothEvent
    };
    // A known type is not enough to be raised: BLUETOOTH_LE_DEVICE_CONNECTSTATE is dropped just as
    // NO_SUCH_CODE is. Data passes through character for character, so the text with odd spacing
    // keeps its outer blanks and is not required to be JSON. The level of
    // BLUETOOTH_ANE_INITIALIZED is discarded, since that event has no field for it.
    const std::vector<Row> rows = {
        {"BLUETOOTH_ANE_INITIALIZED", "ignored", true, "<plain>"},
        {"BLUETOOTH_LE_DEVICE_CONNECTSTATE", "x", false, ""},
        {"DEVICE_NOT_FOUND", "x", false, ""},
        {"NO_SUCH_CODE", "x", false, ""},
        {"RSSI_ERROR", R"({"address":"A","error":"E","state":1,"newstate":0})", true,
         R"({"address":"A","error":"E","state":1,"newstate":0})"},
        {"BLUETOOTH_ENABLED", "FALSE", true, "FALSE"},
        {"DEVICE_SCAN", "STOPPED", true, "STOPPED"},
        {"WRITEANDNOTIFY", " {odd  spacing} ", true, " {odd  spacing} "},
        {"LOCATION_ENABLED", "", true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        heard.clear();
        fake->status(row.code, row.level);
        EXPECT_TRUE(heard.empty()) << "delivered inside the call";
        // The status sits in the queue up to here; this delivers it.
        runDue();
        if (!row.raised) {
            EXPECT_TRUE(heard.empty());
            // Nothing was heard for a dropped row, so there is no first entry to compare.
            continue;
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, row.code);
        EXPECT_EQ(heard[0].second, row.data);
    }

    // Every one of the 32 raised codes comes through as its own type.
    heard.clear();
    // All statuses are queued before any is delivered, each with a level built from its own name,
    // such as "RSSI_ERROR-level". An event that picked up another one's data would show in the
    // loop below.
    for (const auto& t : BluetoothDataEvent::allTypes()) fake->status(t, t + "-level");
    runDue();
    // The loop below checks only what arrived, so this count is what catches a type that is
    // missing.
    ASSERT_EQ(heard.size(), 32u);
    for (const auto& [type, data] : heard) EXPECT_EQ(data, type + "-level");
}

TEST_F(ZAVUdeTest, StatusDataNestedTooDeepIsRefusedWithATraceLine) {
    ZAVUde b;
    ASSERT_TRUE(b.initialize());
    std::vector<std::pair<std::string, std::string>> heard;
    listenAll(b, heard);
    std::vector<std::string> lines;
    auto& trace = UserTrace::getInstance();
    // The trace object is shared by the whole process, so its console setting is remembered and
    // put back at the end.
    const bool console = trace.console();
    trace.setConsole(true);
    trace.setConsoleSink([&lines](const std::string& line) { lines.push_back(line); });

    // Builds objects inside each other around the number 1: nested(2) gives {"a":{"a":1}}.
    const auto nested = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += R"({"a":)";
        s += "1";
        s.append(static_cast<std::size_t>(levels), '}');
        return s;
    };
    // One text far beyond the limit, then one at exactly 64 levels, the deepest that is still
    // accepted.
    fake->status("CONNECTION", nested(100000));
    fake->status("CONNECTION", nested(64));
    // Brackets inside a text do not count.
    fake->status("CONNECTION", R"({"address":")" + std::string(200, '[') + R"("})");
    runDue();
    // Taken away before the fatal checks below, since one of them could leave the test early with
    // the sink still referring to lines.
    trace.setConsoleSink(nullptr);
    trace.setConsole(console);

    // Two of the three get through. The last holds 200 brackets within a string; counting
    // characters alone would make it 201 levels and refuse it.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].second, nested(64));
    // One line for the one refused status; accepted ones leave no trace.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CONNECTION: nested deeper than 64 levels"), std::string::npos) << lines[0];
}

TEST_F(ZAVUdeTest, OnlyTheFirstObjectHearsStatusesAndAllShareTheContext) {
    ZAVUde first;
    ZAVUde second;
    ASSERT_TRUE(first.initialize());
    ASSERT_TRUE(second.initialize());
    // The second object's initialize succeeds on the context the first one made.
    EXPECT_EQ(made, 1);
    std::vector<std::pair<std::string, std::string>> heardFirst, heardSecond;
    listenAll(first, heardFirst);
    listenAll(second, heardSecond);

    fake->calls.clear();
    // Commands work from either object and arrive at the same fake; only the statuses favour the
    // first.
    second.stopscan();
    ASSERT_EQ(fake->calls.size(), 1u);

    // Two statuses of one code wait in the queue together. If they shared one event object, both
    // would later read STOPPED.
    fake->status("DEVICE_SCAN", "STARTED");
    fake->status("DEVICE_SCAN", "STOPPED");
    runDue();
    // The second object listens to all types and is initialized, and still hears nothing.
    EXPECT_TRUE(heardSecond.empty());
    ASSERT_EQ(heardFirst.size(), 2u);
    // Each event keeps its own data.
    EXPECT_EQ(heardFirst[0].second, "STARTED");
    EXPECT_EQ(heardFirst[1].second, "STOPPED");
}

TEST_F(ZAVUdeTest, DebugModeIsStoredClassWide) {
    ZAVUde a;
    ZAVUde b;
    ASSERT_TRUE(a.initialize());
    // Set through one object, then through another that never called initialize itself; the value
    // is read from the class.
    a.setDebugMode(false);
    EXPECT_FALSE(ZAVUde::debugMode());
    b.setDebugMode(true);
    EXPECT_TRUE(ZAVUde::debugMode());
    EXPECT_EQ(ZAVUde::version, "2.0.4.3");
}


// The binding over the process's simulated radio, as the app runs it.
class ZAVUdeOnSimRadioTest : public test::VirtualClockTest {
protected:
    // The radio is reset before the peripheral is added, so the scan in the tests finds this one
    // device and nothing left from an earlier test.
    ZAVUdeOnSimRadioTest() {
        ZAVUde::forgetContext();
        platform::Extensions::restoreDefaults();
        platform::SimRadio::resetShared();
        device = std::make_shared<platform::BasicPeripheral>("AA:BB:CC:00:11:22");
        platform::SimRadio::shared()->addPeripheral(device);
    }
    // The binding lets go of its context first, then the radio under it is replaced.
    ~ZAVUdeOnSimRadioTest() override {
        ZAVUde::forgetContext();
        platform::SimRadio::resetShared();
    }
    std::shared_ptr<platform::BasicPeripheral> device;
};

TEST_F(ZAVUdeOnSimRadioTest, StatusesArriveQueuedAsEventsOnTheFirstObject) {
    ZAVUde b;
    std::vector<std::string> order;
    // Notes type and data in one string, so a single list shows the order across all types.
    auto note = [&order](Event& e) {
        auto* d = dynamic_cast<BluetoothDataEvent*>(&e);
        order.push_back(e.type() + (d ? " " + d->text() : std::string()));
    };
    b.addEventListener(BluetoothEvent::BLUETOOTH_ANE_INITIALIZED, note);
    for (const auto& t : BluetoothDataEvent::allTypes()) b.addEventListener(t, note);

    ASSERT_TRUE(b.initialize());
    b.Scanperiod(9000);
    EXPECT_EQ(b.Scanperiod(), 9000);
    b.startscan();
    EXPECT_TRUE(order.empty()) << "nothing is raised inside a call";
    // Exactly the scan period set above, so the scan ends by itself: STOPPED arrives although
    // stopscan is never called.
    advance(9000);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "BLUETOOTH_ANE_INITIALIZED");
    EXPECT_EQ(order[1], "DEVICE_SCAN STARTED");
    EXPECT_EQ(order[2], R"(BLUETOOTH_LE_DEVICES {"address":"AA:BB:CC:00:11:22","name":"Mivra","rssi":-60})");
    EXPECT_EQ(order[3], "DEVICE_SCAN STOPPED");

    order.clear();
    // True only says that the request was taken. The connection is reported later, in virtual
    // time.
    ASSERT_TRUE(b.connect("AA:BB:CC:00:11:22"));
    advance(1000);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], R"(CONNECTION {"address":"AA:BB:CC:00:11:22","state":"CONNECTED"})");
    EXPECT_TRUE(b.isConnected("AA:BB:CC:00:11:22"));
    order.clear();
    ASSERT_TRUE(b.close("AA:BB:CC:00:11:22"));
    advance(1000);
    // Closing is reported by CLOSE alone; no second CONNECTION event comes with it.
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], R"(CLOSE {"address":"AA:BB:CC:00:11:22"})");
}


TEST_F(ZAVUdeOnSimRadioTest, ALaterObjectTakesOverTheStatusesOfTheProcessRadio) {
    {
        // Leaves scope with its status still queued, so delivery has to cope with an object that
        // no longer exists.
        ZAVUde gone;
        ASSERT_TRUE(gone.initialize());
    }
    runDue();  // its readiness finds no handler and is dropped
    // The radio lives on; a binding made after the first one went away hears its statuses.
    ZAVUde::forgetContext();
    // Only the first round starts from a forgotten context. The second meets the context that the
    // first round's object left in place, so both ways of taking over are covered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ZAVUde b;
        int ready = 0;
        b.addEventListener(BluetoothEvent::BLUETOOTH_ANE_INITIALIZED, [&ready](Event&) { ++ready; });
        ASSERT_TRUE(b.initialize());
        runDue();
        // Exactly once per object: a status must neither be lost nor delivered twice after the
        // change.
        EXPECT_EQ(ready, 1);
    }
}

}  // namespace
}  // namespace mivra
