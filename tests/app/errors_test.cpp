// Error classification: the numbers, the recovery table, and what a report does.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include <map>

#include "core/app_events.h"
#include "platform/small_extensions.h"

namespace mivra::test {
namespace {

// The tests reach the handler by an event from the background clip, by a direct call, and by a
// record on a router channel; what they read is its trace block.
class ErrorTest : public AppTest {
protected:
    // Needs a started app, since main() dereferences it, and is heard only once main_continue
    // listens for error events.
    void report(const std::string& text) {
        meinSampleError e(meinSampleError::SAMPLE_ERROR, true, false, text);
        main().background_mc->dispatchEvent(e);
    }
};

// Each number of the recovery table, reached by the text-table key of that row: its trace
// line and its recovery; numbers without a row only trace the block.
TEST_F(ErrorTest, EveryRowOfTheRecoveryTableByTheKeyOfItsNumber) {
    Main& m = start(stored());
    advance(9000);
    const char* reconnect = "prepareStartReconnect";
    const char* close = "closeBTohneAppClose";
    struct Row {
        const char* number;
        const char* trace;     // nullptr: none beyond the block
        const char* recovery;  // nullptr: none
    };
    const Row rows[] = {
        {"1.12", "1.12 Fehler Master:Device war noch nie verbunden bei Close!", reconnect},
        {"1.8", "1.8 GATT 133!", close},
        {"1.94", "1.94 MAXRECONNECTS! Errorhandling gestartet!", reconnect},
        {"1.81", "1.81 Fehler Master:Token Device --> Master", nullptr},
        {"1.25", "1.25  Fehler Master:Keine Verbindung zum Device bei write!", reconnect},
        {"1.30", "1.30  Fehler Master:Write Failed!", reconnect},
        {"1.38", "1.38  Fehler Master:Discriptor Write Fehler bei Characteristics Readnotify!", reconnect},
        {"1.83", "1.83  Fehler Master:Timeout Timer Single Prot!", reconnect},
        {"1.84", "1.84  Fehler Master:timeOutSeqPhase1Came!", reconnect},
        {"1.85", "1.85  Fehler Master:timeOutSeqPhase2Came!", reconnect},
        {"1.93", "1.93 Fehler Master:Encodierung Single Device-->Master!", reconnect},
        {"1.48", nullptr, nullptr},
        {"1.0", nullptr, nullptr},
    };
    // The keys of the catalogue's text rows, by their number.
    std::map<std::string, std::string> keyOf;
    // errorNumber leads only from key to number, so the map is built backwards by asking it for
    // each key of the catalogue. When several keys share a number, the first one in the file
    // stays.
    for (auto node : m.meineProgramme->progsXML.document_element().children("knotenSprache")) {
        const std::string key = node.child_value("KEY");
        const std::string number = Main::errorNumber(m.myError, key);
        if (!keyOf.count(number)) keyOf[number] = key;
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        // Stops when the catalogue has no key for the number; keyOf[row.number] below would
        // otherwise insert an empty key and report that.
        ASSERT_TRUE(keyOf.count(row.number));
        // traced() searches all lines kept so far: the reconnect of row 1.12 would otherwise count
        // against row 1.8, which expects none.
        traces.clear();
        m.errorHandler(Value::record({{"key", Value("errorHandlerEv")}, {"value", Value(keyOf[row.number])}}));
        EXPECT_TRUE(traced(std::string("ERROR NR:  ") + row.number));
        if (row.trace) {
            EXPECT_TRUE(traced(std::string("Main.errorHandler >> ") + row.trace));
        }
        // The block is four lines: plus signs, text, number, plus signs. A row's own line makes
        // five, so 1.12 counts 5 and 1.48 counts 4.
        EXPECT_EQ(tracedCount("Main.errorHandler >> "), row.trace ? 5 : 4);
        // Compares pointers, not text. It holds because the rows store the variables reconnect and
        // close themselves; a row with its own string literal could compare unequal although the
        // words agree.
        EXPECT_EQ(traced(reconnect), row.recovery == reconnect);
        EXPECT_EQ(traced(close), row.recovery == close);
    }
}

TEST_F(ErrorTest, NumbersComeFromTheTextTablesRowsAndNeedATable) {
    Main& m = start();
    ASSERT_NE(m.myError, nullptr);
    EXPECT_EQ(Main::errorNumber(m.myError, "Timeout Timer Single Prot!"), "1.83");
    // An unknown key gets 99999 after the prefix; without a table, as in the next check, only the
    // bare "1." is left.
    EXPECT_EQ(Main::errorNumber(m.myError, "no such key at all"), "1.99999");
    EXPECT_EQ(Main::errorNumber(nullptr, "Timeout Timer Single Prot!"), "1.");
}

TEST_F(ErrorTest, ATimeOutIsTracedInItsBlockToastedAndReconnects) {
    Main& m = start(stored());
    advance(9000);
    const auto toastsBefore = platform::ToastBackend::shown().size();
    traces.clear();
    // Goes through the router instead of calling errorHandler, so the Errorhandler row for TIMEOUT
    // has to match as well.
    m.handleSignalSender("Errorhandler", Value::record({{"key", Value("TIMEOUT")},
                                                        {"value", Value("Timeout Timer Single Prot!")}}));
    const std::string plus(59, '+');
    std::vector<std::string> block;
    // Keeps the handler's lines in order and cuts each after its first ">> ", so
    // "Main.errorHandler >> ERROR NR:  1.83" is stored as "ERROR NR:  1.83".
    for (const auto& l : traces)
        if (l.find("Main.errorHandler >> ") != std::string::npos) block.push_back(l.substr(l.find(">> ") + 3));
    ASSERT_GE(block.size(), 5u);
    EXPECT_EQ(block[0], plus);
    EXPECT_EQ(block[1], "ERROR TXT: " + m.myError->getErrorText("ERROR MASTER") + ":" +
                            m.myError->getErrorText("Timeout Timer Single Prot!"));
    EXPECT_EQ(block[2], "ERROR NR:  1.83");
    EXPECT_EQ(block[3], plus);
    EXPECT_EQ(block[4], "1.83  Fehler Master:Timeout Timer Single Prot!");
    EXPECT_TRUE(traced("prepareStartReconnect"));
    ASSERT_EQ(platform::ToastBackend::shown().size(), toastsBefore + 1);  // a debugger build
    EXPECT_EQ(platform::ToastBackend::shown().back().yOffset, Main::TOASTY);
}

TEST_F(ErrorTest, ACatalogueTagFailureAfterTheFirstLoadClosesBluetoothAndTheAppStays) {
    Main& m = start(stored());
    advance(9000);
    traces.clear();
    // The catalogue reports the text of its key, which is no key itself.
    report(m.myError->getGuiText("Hash NOK progs.xml!"));
    // The text finds no number of its own, yet the trace and recovery are those of row 1.8.
    EXPECT_TRUE(traced("ERROR NR:  1.99999"));
    EXPECT_TRUE(traced("1.8 GATT 133!"));
    EXPECT_TRUE(traced("closeBTohneAppClose"));
    EXPECT_TRUE(lifecycle->quits().empty());
}

TEST_F(ErrorTest, AReportBeforeTheTextTableIsTracedAsNoXmlWithoutRecovery) {
    // start() would run 3000 ms and let the catalogue load, so the app is started by hand and
    // stopped after 10 ms, while myError is still null.
    app = std::make_unique<AppAssembly>(AssemblyOptions{});
    app->start();
    advance(10);  // the failed fetch: main_continue listens for error events
    ASSERT_EQ(main().myError, nullptr);
    report("Hash NOK progs.xml!");
    EXPECT_TRUE(traced("ERROR TXT: NO XML!"));
    EXPECT_TRUE(traced("ERROR NR:  1."));
    EXPECT_FALSE(traced("GATT 133"));
    EXPECT_FALSE(traced("prepareStartReconnect"));
}

}  // namespace
}  // namespace mivra::test
