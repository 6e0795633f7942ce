/*
 * Covers the trace writer, the message sender and the version text. Trace lines are caught by a
 * console sink and, for file logging, read back through getTraceFile(). Time comes from the
 * virtual clock, so the millisecond figures and differences are exact.
 */
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/sender.h"
#include "core/user_trace.h"
#include "core/version.h"
#include "runtime/storage.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class TraceTest : public test::VirtualClockTest {
protected:
    TraceTest() {
        UserTrace::resetInstance();
        trace().setConsole(true);
        trace().setConsoleSink([this](const std::string& line) { console.push_back(line); });
    }
    // Drops the sink along with the instance before the console vector it writes to is destroyed.
    ~TraceTest() override { UserTrace::resetInstance(); }
    static UserTrace& trace() { return UserTrace::getInstance(); }
    std::vector<std::string> console;
};

TEST_F(TraceTest, LineHasDateMillisecondsTagAndValue) {
    // The fraction is cut, not rounded: 1234.6 ms appears as 1234. The number 3.0 likewise prints
    // as plain 3.
    advance(1234.6);
    trace().print("40.73 Main_package Main.handleSignalSender", Value(3.0));
    trace().print("1.1 X_package X.y");  // no value at all still prints
    ASSERT_EQ(console.size(), 2u);
    const std::regex form(R"(^\w{3} \w{3} \d{1,2} \d{2}:\d{2}:\d{2} GMT[+-]\d{4} \d{4} 1234 40\.73 Main_package Main\.handleSignalSender >> 3$)");
    EXPECT_TRUE(std::regex_match(console[0], form)) << console[0];
    EXPECT_TRUE(console[1].ends_with(" >> undefined")) << console[1];
}

TEST_F(TraceTest, FileLoggingFollowsOpenCloseAndSwitch) {
    trace().setLogging(true);  // before the file is open: stays off
    EXPECT_FALSE(trace().logging());
    EXPECT_EQ(trace().getTraceFile(), "No logging activated!");

    trace().openLogging(false);
    trace().print("t", "first");
    trace().openLogging(false);  // a second open neither empties nor reopens
    trace().print("t", "second");
    std::string text = trace().getTraceFile();
    EXPECT_NE(text.find(">> first\r\n"), std::string::npos);
    EXPECT_NE(text.find(">> second\r\n"), std::string::npos);

    trace().closeLogFile();
    // Printing while the file is closed neither reopens it nor holds the text back for later.
    // Reading the file is what reopens it, so "again" is written and "lost" never appears.
    trace().print("t", "lost");
    text = trace().getTraceFile();  // reopens for appending
    EXPECT_EQ(text.find("lost"), std::string::npos);
    trace().print("t", "again");
    EXPECT_NE(trace().getTraceFile().find(">> again\r\n"), std::string::npos);
    EXPECT_TRUE(files::exists(storageDir() + "/kelVaroTrace.txt"));
}

TEST_F(TraceTest, PrintDiffBeforeAnyMarkerSaysNaN) {
    trace().printDiff("t", "x");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_TRUE(console[0].ends_with("t >> x Diff:NaN")) << console[0];
    advance(10);
    trace().setMerker();
    // The marker was set at 10 ms, so the difference at 15 ms is 5; counting from the start would
    // give 15.
    advance(5);
    trace().printDiff("t", "y");
    EXPECT_TRUE(console[1].ends_with("Diff:5")) << console[1];
}

TEST(SenderTest, EveryWriteDispatchesEvenTheSameText) {
    Sender s;
    std::vector<std::string> got;
    s.messageChanged.add([&](const std::string& m) { got.push_back(m); });
    s.setMessage("permissionOK");
    // Listeners may rely on hearing a repeated message, so the setter must not skip a value equal
    // to the current one.
    s.setMessage("permissionOK");
    EXPECT_EQ(got, (std::vector<std::string>{"permissionOK", "permissionOK"}));
    EXPECT_EQ(s.message(), "permissionOK");
}

// Pins the exact text, so a change of version has to be made here as well.
TEST(VersionTest, DottedText) { EXPECT_EQ(Version().thisVersion, "2.1.6.2732"); }

}  // namespace
}  // namespace mivra
