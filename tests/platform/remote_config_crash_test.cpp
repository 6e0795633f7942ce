// Remote configuration from a good, a broken and a missing file; the crash reporter's gates
// and its report files.

#include <gtest/gtest.h>

#include "platform/crash_reporter.h"
#include "platform/remote_config.h"
#include "runtime/storage.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

class RemoteConfigTest : public test::VirtualClockTest {
protected:
    // Some tests install their own instances through use(), so both are reset here lest the next
    // test start with them.
    ~RemoteConfigTest() override {
        RemoteConfig::reset();
        CrashReporter::reset();
    }
    // Both signals go into one list, so a single comparison checks the kind, order and number of
    // reports.
    void listen(RemoteConfig& c) {
        c.complete.add([this] { heard.push_back("complete"); });
        c.error.add([this](const std::string& why) { heard.push_back("error " + why); });
    }
    // A second call with the same name replaces the text, which the interval test uses to change a
    // file between fetches.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = appDir() + "/" + name;
        files::writeAtomically(path, text);
        return path;
    }
    std::vector<std::string> heard;
};

TEST_F(RemoteConfigTest, FileFetchEndsInExactlyOneReportAfterTheDelay) {
    // eol is the value expected after the fetch. The default set below is 7, so the failing rows
    // keep 7; string.json loads well, but its "2" is text and does not count as an integer, so 7
    // stands there too.
    struct Row { const char* name; const char* text; bool ok; std::int64_t eol; };
    const Row rows[] = {
        {"good.json", R"({"eolValue": 2, "other": "text", "whole": 4.0})", true, 2},
        {"broken.json", R"({"eolValue": 2)", false, 7},
        {"list.json", "[1, 2]", false, 7},
        {"missing.json", nullptr, false, 7},
        {"string.json", R"({"eolValue": "2"})", true, 7},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = r.text ? file(r.name, r.text) : appDir() + "/" + r.name;
        FileRemoteConfig config(path);
        listen(config);
        config.setDefaults({{"eolValue", 7}});
        config.setDelay(300);
        // heard belongs to the fixture and outlives the row's config, so the previous row's report
        // has to go.
        heard.clear();
        config.fetchAndActivate();
        // With a delay of 300 ms nothing may come at 299, and the report must be there at 300.
        advance(299);
        EXPECT_TRUE(heard.empty());
        advance(1);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0] == "complete", r.ok) << heard[0];
        EXPECT_EQ(config.getInteger("eolValue"), r.eol);
        advance(10000);
        EXPECT_EQ(heard.size(), 1u);
    }
}

TEST_F(RemoteConfigTest, WithinTheMinimumIntervalAFetchReusesTheActiveValues) {
    const std::string path = file("c.json", R"({"eolValue": 2})");
    FileRemoteConfig config(path);
    listen(config);
    config.setMinimumFetchInterval(60);
    config.fetchAndActivate();
    runDue();
    file("c.json", R"({"eolValue": 8})");
    // The interval is given in seconds and the clock moves in milliseconds: at 59,000 the fetch is
    // still inside the 60 seconds and keeps 2, at 60,000 it reads the file again and gets 8.
    advance(59'000);
    config.fetchAndActivate();
    runDue();
    EXPECT_EQ(config.getInteger("eolValue"), 2);
    advance(1'000);
    config.fetchAndActivate();
    runDue();
    EXPECT_EQ(config.getInteger("eolValue"), 8);
    // The fetch that reused the active values reports "complete" as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"complete", "complete", "complete"}));
    EXPECT_EQ(config.getInteger("unknown"), 0);
}

TEST_F(RemoteConfigTest, RecordingConfigFailsOnRequestAndNeverReportsAfterItIsGone) {
    auto& fake = RemoteConfig::use<RecordingRemoteConfig>();
    listen(fake);
    fake.setFailure("offline");
    fake.fetchAndActivate();
    runDue();
    EXPECT_EQ(heard, (std::vector<std::string>{"error offline"}));
    fake.setFailure("");
    fake.setValues({{"eolValue", 4}});
    fake.fetchAndActivate();
    // The second fetch has not reported yet when the instance goes. The reference fake must not be
    // used after this line.
    RemoteConfig::reset();
    runDue();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(RemoteConfigTest, CrashReporterRecordsOnlyWhenInitialisedAndCollecting) {
    FileCrashReporter reporter;
    EXPECT_FALSE(reporter.recordError("before initialise"));
    ASSERT_TRUE(reporter.initialize());
    EXPECT_FALSE(reporter.recordError("collection off"));
    reporter.setCollectionEnabled(true);
    EXPECT_TRUE(reporter.recordError("first", "loop task"));
    EXPECT_TRUE(reporter.recordError("second"));
    const auto paths = FileCrashReporter::reportFiles();
    ASSERT_EQ(paths.size(), 2u);
    // The two refused calls used up no number, so the first accepted error is report 1.
    EXPECT_EQ(paths[0], Paths::inStorage("crash-1.txt"));
    const auto text = files::read(paths[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("error: first\n"), std::string::npos);
    EXPECT_NE(text->find("detail: loop task\n"), std::string::npos);
    EXPECT_NE(text->find("time: 2026-01-01T00:00:00.000Z"), std::string::npos);

    auto& fake = CrashReporter::use<RecordingCrashReporter>();
    fake.setInitializeFailure("no project");
    EXPECT_THROW(fake.initialize(), std::runtime_error);
    EXPECT_FALSE(fake.recordError("dropped"));
    EXPECT_TRUE(fake.reports().empty());
}

}  // namespace
}  // namespace mivra::platform
