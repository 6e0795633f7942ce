// The catch point: with a handler, a throwing loop task, timer or signal listener is
// reported and the rest goes on; without one, the exception reaches the caller.
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/catch_point.h"
#include "runtime/signal.h"
#include "runtime/timer.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

class CatchPointTest : public test::VirtualClockTest {
protected:
    // Records the place and the message of what was caught; without an error object there is no
    // message to keep.
    CatchPointTest() {
        uncaught::setHandler([this](const std::string& where, const std::string& what, bool isError) {
            caught.push_back(where + ": " + (isError ? what : "(no error)"));
        });
    }
    // The handler captures this fixture, so it must be removed before the fixture is gone.
    ~CatchPointTest() override { uncaught::setHandler(nullptr); }
    std::vector<std::string> caught;
    std::vector<std::string> ran;
};

TEST_F(CatchPointTest, ThrowingTasksTimersAndListenersAreReportedAndTheRestRuns) {
    loop.post([] { throw std::runtime_error("task failed"); });
    loop.post([this] { ran.push_back("next task"); });

    Timer timer(100, 3);
    // Throws on the first tick only. The second listener must still see that tick, and the timer
    // must go on to 2 and 3.
    timer.tick.add([](int n) {
        if (n == 1) throw std::logic_error("tick failed");
    });
    timer.tick.add([this](int n) { ran.push_back("tick " + std::to_string(n)); });
    timer.start();

    Signal<> signal;
    // An int is not a std::exception, so the handler is told there is no error object.
    signal.add([] { throw 42; });
    signal.add([this] { ran.push_back("second listener"); });
    signal.dispatch();

    // Three ticks of 100 ms. The signal above was dispatched directly, so its entries come before
    // those of the posted tasks, which wait for the loop.
    advance(300);
    EXPECT_EQ(caught, (std::vector<std::string>{"signal listener: (no error)", "loop task: task failed",
                                                "signal listener: tick failed"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"second listener", "next task", "tick 1", "tick 2", "tick 3"}));
}

TEST_F(CatchPointTest, AFailingHandlerDoesNotStopTheLoop) {
    // Replaces the fixture's handler, so nothing reaches caught in this test.
    uncaught::setHandler([](const std::string&, const std::string&, bool) { throw std::runtime_error("handler"); });
    loop.post([] { throw std::runtime_error("task"); });
    loop.post([this] { ran.push_back("after"); });
    runDue();
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST_F(CatchPointTest, WithoutAHandlerTheExceptionReachesTheCaller) {
    // Removes the handler that the fixture set, so dispatch() and the loop let exceptions through.
    uncaught::setHandler(nullptr);
    Signal<> signal;
    signal.add([] { throw std::runtime_error("listener"); });
    EXPECT_THROW(signal.dispatch(), std::runtime_error);
    loop.post([] { throw std::runtime_error("task"); });
    EXPECT_THROW(runDue(), std::runtime_error);
}

}  // namespace
}  // namespace mivra
