// Error classification: the numbers, the recovery table, and what a report does.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/app_events.h"
#include "platform/small_extensions.h"

namespace mivra::test {
namespace {

using Rec = Main::Recovery;

TEST(ErrorTable, EveryNumberWithItsTraceLineAndRecovery) {
    struct Row {
        const char* number;
        const char* trace;  // nullptr: no row
        Rec recovery;
    };
    const Row rows[] = {
        {"1.12", "1.12 Fehler Master:Device war noch nie verbunden bei Close!", Rec::Reconnect},
        {"1.8", "1.8 GATT 133!", Rec::CloseBluetooth},
        {"1.99999", "1.8 GATT 133!", Rec::CloseBluetooth},
        {"1.94", "1.94 MAXRECONNECTS! Errorhandling gestartet!", Rec::Reconnect},
        {"1.25", "1.25  Fehler Master:Keine Verbindung zum Device bei write!", Rec::Reconnect},
        {"1.30", "1.30  Fehler Master:Write Failed!", Rec::Reconnect},
        {"1.38", "1.38  Fehler Master:Discriptor Write Fehler bei Characteristics Readnotify!", Rec::Reconnect},
        {"1.83", "1.83  Fehler Master:Timeout Timer Single Prot!", Rec::Reconnect},
        {"1.84", "1.84  Fehler Master:timeOutSeqPhase1Came!", Rec::Reconnect},
        {"1.85", "1.85  Fehler Master:timeOutSeqPhase2Came!", Rec::Reconnect},
        {"1.93", "1.93 Fehler Master:Encodierung Single Device-->Master!", Rec::Reconnect},
        {"1.81", nullptr, Rec::Reconnect},  // traced only
        {"1.", nullptr, Rec::Reconnect},    // no text table yet
        {"1.48", nullptr, Rec::Reconnect},
        {"1.120", nullptr, Rec::Reconnect},  // no prefix match
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        const auto* found = Main::findRecovery(row.number);
        if (!row.trace) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->trace, row.trace);
        EXPECT_EQ(found->recovery, row.recovery);
    }
}

class ErrorTest : public AppTest {
protected:
    void report(const std::string& text) {
        meinSampleError e(meinSampleError::SAMPLE_ERROR, true, false, text);
        main().background_mc->dispatchEvent(e);
    }
};

TEST_F(ErrorTest, NumbersComeFromTheTextTablesRowsAndNeedATable) {
    Main& m = start();
    ASSERT_NE(m.myError, nullptr);
    EXPECT_EQ(Main::errorNumber(m.myError, "Timeout Timer Single Prot!"), "1.83");
    EXPECT_EQ(Main::errorNumber(m.myError, "no such key at all"), "1.99999");
    EXPECT_EQ(Main::errorNumber(nullptr, "Timeout Timer Single Prot!"), "1.");
}

TEST_F(ErrorTest, ATimeOutIsTracedInItsBlockToastedAndReconnects) {
    Main& m = start(stored());
    advance(9000);
    const auto toastsBefore = platform::ToastBackend::shown().size();
    traces.clear();
    m.handleSignalSender("Errorhandler", Value::record({{"key", Value("TIMEOUT")},
                                                        {"value", Value("Timeout Timer Single Prot!")}}));
    const std::string plus(59, '+');
    std::vector<std::string> block;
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
    EXPECT_TRUE(traced("ERROR NR:  1.99999"));
    EXPECT_TRUE(traced("1.8 GATT 133!"));
    EXPECT_TRUE(traced("closeBTohneAppClose"));
    EXPECT_TRUE(lifecycle->quits().empty());
}

TEST_F(ErrorTest, AReportBeforeTheTextTableIsTracedAsNoXmlWithoutRecovery) {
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
