// The app's lifecycle reports and exit request, and the invocation queue with its local
// socket for later starts.

#include <QCoreApplication>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/app_invocations.h"
#include "platform/lifecycle.h"
#include "platform/local_invocation_channel.h"
#include "support/fixtures.h"

namespace mivra::platform {
namespace {

using Args = AppInvocations::Arguments;

// Listeners in these tests capture the fixture or local variables, so both facilities are reset
// before those can be used again.
class LifecycleTest : public test::VirtualClockTest {
protected:
    ~LifecycleTest() override {
        Lifecycle::reset();
        AppInvocations::reset();
    }
    std::vector<std::string> heard;
};

TEST_F(LifecycleTest, ReportsComeThroughTheLoopAndExitIsARequest) {
    auto& life = Lifecycle::use<RecordingLifecycle>();
    life.activate.add([this] { heard.push_back("activate"); });
    life.deactivate.add([this] { heard.push_back("deactivate"); });
    // Notes how many quits had happened when it ran. A 0 proves that listeners are told before the
    // app quits, which gives them time to save.
    life.exiting.add([this, &life] { heard.push_back("exiting, quits so far " + std::to_string(life.quits().size())); });

    life.goToBackground();
    life.comeToForeground();
    EXPECT_TRUE(heard.empty());
    runDue();
    life.exit(3);
    // Ignored while the first request is pending, so the app quits once, with code 3.
    life.exit(4);  // one exit at a time
    EXPECT_TRUE(life.exitRequested());
    // Still only the two earlier reports: exit returns before anyone is told.
    EXPECT_EQ(heard.size(), 2u);
    runDue();
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate", "exiting, quits so far 0"}));
    EXPECT_EQ(life.quits(), (std::vector<int>{3}));

    life.setSystemIdleMode(idle::KEEP_AWAKE);
    // An unknown mode is neither recorded nor applied.
    life.setSystemIdleMode("bright");
    life.setSystemIdleMode(idle::NORMAL);
    EXPECT_EQ(life.idleModes(), (std::vector<std::string>{idle::KEEP_AWAKE, idle::NORMAL}));
    EXPECT_EQ(life.systemIdleMode(), idle::NORMAL);
    life.setExecuteInBackground(true);
    EXPECT_TRUE(life.executeInBackground());
}

TEST_F(LifecycleTest, InvocationsWaitForTheFirstListenerInOrder) {
    auto& calls = AppInvocations::instance();
    // A start without arguments is an invocation too and takes a place in the queue.
    calls.invoke({});
    calls.invoke({"zuravodevirezu://Schlaf%20gut"});
    runDue();
    EXPECT_EQ(calls.queued(), 2u);

    std::vector<Args> first, second;
    calls.addListener([&](const Args& a) { first.push_back(a); });
    // Invoked before the second listener joins, but delivered on a later turn, so both hear it.
    // The two that were waiting go to the first listener alone.
    calls.invoke({"late"});  // after the waiting ones, not before
    calls.addListener([&](const Args& a) { second.push_back(a); });
    EXPECT_TRUE(first.empty()) << "delivered inside addListener";
    runDue();
    EXPECT_EQ(first, (std::vector<Args>{{}, {"zuravodevirezu://Schlaf%20gut"}, {"late"}}));
    EXPECT_EQ(second, (std::vector<Args>{{"late"}}));
    EXPECT_EQ(calls.queued(), 0u);
}

TEST_F(LifecycleTest, QueueWaitsAgainWhenItsListenerLeavesFirst) {
    auto& calls = AppInvocations::instance();
    calls.invoke({"a"});
    runDue();
    std::vector<Args> got;
    const ListenerId id = calls.addListener([&](const Args& a) { got.push_back(a); });
    // The listener leaves before the loop has turned. The waiting invocation must then stay queued
    // and not be handed to nobody, so the next listener gets it, once.
    calls.removeListener(id);
    runDue();
    EXPECT_EQ(calls.queued(), 1u);
    calls.addListener([&](const Args& a) { got.push_back(a); });
    runDue();
    EXPECT_EQ(got, (std::vector<Args>{{"a"}}));
}

TEST_F(LifecycleTest, LocalChannelMessagesAreBoundedJsonLists) {
    // The line break matters most: a message ends with a newline, so one inside an argument must
    // be escaped or it would cut the message short.
    const Args args = {"zuravodevirezu://V1.2?origin=partner", "ü \" \\ line\nbreak"};
    EXPECT_EQ(LocalInvocationChannel::decode(LocalInvocationChannel::encode(args)), args);
    // An empty list is a valid message and differs from the missing value that a bad one gives.
    EXPECT_EQ(LocalInvocationChannel::decode("[]\n"), Args{});
    // Refused are elements that are not text, an object instead of a list, a missing final newline
    // and a list that is cut off. The last case is a well-formed empty list padded with 20000
    // blanks, refused for its length.
    for (const std::string& bad : std::vector<std::string>{"[1]\n", "{\"a\":1}\n", "[\"a\"]", "[\"a\"\n", "",
                                  "[" + std::string(20000, ' ') + "]\n"})
        EXPECT_FALSE(LocalInvocationChannel::decode(bad)) << bad.substr(0, 20);
}

TEST_F(LifecycleTest, SecondStartHandsItsArgumentsToTheRunningApp) {
    // The process id keeps test runs at the same time from meeting on one name.
    const std::string name = "mivra-test-" + std::to_string(::getpid());
    // With no one listening the hand-over reports failure, so a first start can tell that it is
    // the first.
    EXPECT_FALSE(LocalInvocationChannel::handOver(name, {"nobody listens"}, 100));

    LocalInvocationChannel channel(name);
    ASSERT_TRUE(channel.listen());
    LocalInvocationChannel second(name);
    EXPECT_FALSE(second.listen()) << "a running app keeps its name";

    std::vector<Args> got;
    AppInvocations::instance().addListener([&](const Args& a) { got.push_back(a); });
    ASSERT_TRUE(LocalInvocationChannel::handOver(name, {"zuravodevirezu://Schlaf"}));
    // The server side runs on Qt's events; pump them until the message is in.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        // Both steps are needed: Qt's events bring the message in from the socket, and runDue
        // passes it from the queue to the listener. The rounds are limited to 200 of at most 10
        // ms, so a lost message costs about two seconds in Qt and then fails the comparison.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        runDue();
    }
    EXPECT_EQ(got, (std::vector<Args>{{"zuravodevirezu://Schlaf"}}));
}

}  // namespace
}  // namespace mivra::platform
