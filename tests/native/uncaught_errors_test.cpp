// Uncaught errors of the app: traced and recorded with the crash reporter; the app goes on.

#include <gtest/gtest.h>

#include "core/user_trace.h"
#include "native/uncaught_errors.h"
#include "platform/crash_reporter.h"
#include "runtime/signal.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

// Listens for uncaught errors with a recording reporter in place and the trace lines collected in
// a string. Member initialisers run before the constructor body, so the reporter is installed by
// the time the body switches it on.
class UncaughtErrorsTest : public test::VirtualClockTest {
protected:
    UncaughtErrorsTest() {
        reporter.initialize();
        reporter.setCollectionEnabled(true);
        auto& trace = UserTrace::getInstance();
        console_ = trace.console();
        trace.setConsole(true);
        trace.setConsoleSink([this](const std::string& line) { lines += line + "\n"; });
        UncaughtErrors::listen();
    }
    // Listening stops first, then the sink is removed, since it captures this fixture.
    ~UncaughtErrorsTest() override {
        UncaughtErrors::stopListening();
        auto& trace = UserTrace::getInstance();
        trace.setConsoleSink(nullptr);
        trace.setConsole(console_);
        platform::CrashReporter::reset();
    }
    platform::RecordingCrashReporter& reporter = platform::CrashReporter::use<platform::RecordingCrashReporter>();
    std::string lines;
    bool console_ = false;
};

TEST_F(UncaughtErrorsTest, ErrorsAreTracedAndRecordedOtherValuesOnlyTraced) {
    bool after = false;
    loop.post([] { throw std::runtime_error("lost the device"); });
    // An int is no std::exception and has no message, so it is traced with a fixed text and adds
    // no report.
    loop.post([] { throw 7; });
    loop.post([&after] { after = true; });
    runDue();
    // The third task ran although the two before it threw.
    EXPECT_TRUE(after);
    ASSERT_EQ(reporter.reports().size(), 1u);
    EXPECT_EQ(reporter.reports()[0].message, "lost the device");
    EXPECT_EQ(reporter.reports()[0].detail, "loop task");
    EXPECT_NE(lines.find("loop task: lost the device"), std::string::npos) << lines;
    EXPECT_NE(lines.find("loop task: a thrown value that is no error"), std::string::npos) << lines;
}

TEST_F(UncaughtErrorsTest, NothingIsRecordedWhileTheReporterCollectsNothing) {
    reporter.setCollectionEnabled(false);
    Signal<> s;
    s.add([] { throw std::runtime_error("quiet"); });
    // The listener's exception does not come out of dispatch(); it is traced under "signal
    // listener". Switching collection off stops the report but not the trace line.
    s.dispatch();
    EXPECT_TRUE(reporter.reports().empty());
    EXPECT_NE(lines.find("signal listener: quiet"), std::string::npos);
}

}  // namespace
}  // namespace mivra
