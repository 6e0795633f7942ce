/*
 * Checks the order in which deferred work and callbacks run: tasks on the virtual-clock loop and
 * on the Qt loop, repeating timers, signals and events that travel along a parent chain. Most
 * tests let callbacks append to a list and compare it as a whole, so a missing, extra or misplaced
 * call fails alike. Tasks and ticks run only when the test advances the clock or processes Qt
 * events, while signals and events are delivered inside the dispatch call. Several cases change or
 * destroy the sender from within its own callback.
 */
#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/event.h"
#include "runtime/signal.h"
#include "runtime/timer.h"
#include "support/fixtures.h"

namespace mivra {
namespace {

using LoopTest = test::VirtualClockTest;

TEST_F(LoopTest, TasksRunInDueOrderWithTheClockAtTheirTime) {
    std::vector<std::string> order;
    loop.schedule(20, [&] { order.push_back("b@" + std::to_string(static_cast<int>(loop.elapsed()))); });
    loop.schedule(10, [&] {
        order.push_back("a@" + std::to_string(static_cast<int>(loop.elapsed())));
        loop.post([&] { order.push_back("posted"); });
    });
    const TaskId dropped = loop.schedule(15, [&] { order.push_back("cancelled"); });
    loop.cancel(dropped);
    EXPECT_TRUE(order.empty());  // nothing runs inside schedule
    // One advance passes both due times, yet each task reads its own time, 10 and 20, not 25. The
    // work posted at 10 still runs before the task due at 20.
    advance(25);
    EXPECT_EQ(order, (std::vector<std::string>{"a@10", "posted", "b@20"}));
}

// The Qt loop keeps its own queue: due order, cancel, the after-task observer, and work
// posted by a task waits for the next turn of the event loop (zero delays only: no time
// is waited for or asserted).
TEST(QtLoopTest, PostedTasksRunInOrderOnLaterTurnsAndACancelledOneNever) {
    QtLoop qt;
    LoopScope scope(qt);
    std::vector<std::string> order;
    std::vector<TaskId> observed;
    qt.setAfterTask([&](TaskId id) { observed.push_back(id); });
    const TaskId a = qt.post([&] {
        order.push_back("a");
        qt.post([&] { order.push_back("from a"); });
    });
    const TaskId dropped = qt.post([&] { order.push_back("cancelled"); });
    // A negative delay counts as due at once. "b" is queued before "a" has run, so it comes ahead
    // of the task that "a" posts.
    const TaskId b = qt.schedule(-5, [&] { order.push_back("b"); });
    qt.schedule(1e300, [&] { order.push_back("never"); });  // far beyond any clock: waits, harmlessly
    qt.cancel(dropped);
    qt.cancel(12345);  // unknown: ignored
    EXPECT_TRUE(order.empty());
    while (order.size() < 3) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "from a"}));
    // Three reports for three tasks run: the cancelled task and the waiting one give none. The
    // size is asserted first because the indexing below depends on it.
    ASSERT_EQ(observed.size(), 3u);
    EXPECT_EQ(observed[0], a);
    EXPECT_EQ(observed[1], b);
    // The observer refers to a local vector that is destroyed before qt, as locals go in reverse
    // order, so it is taken out first.
    qt.setAfterTask(nullptr);
}

TEST_F(LoopTest, TimerRepeatsStopsAndCompletes) {
    // Three ticks, 100 ms apart: 250 ms bring those at 100 and 200, and the next 100 ms pass 300,
    // where the third tick and the completion come together.
    Timer t(100, 3);
    std::vector<int> ticks;
    int completes = 0;
    t.tick.add([&](int n) { ticks.push_back(n); });
    t.complete.add([&] { ++completes; });
    t.start();
    t.start();  // starting a running timer changes nothing
    advance(250);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2}));
    advance(100);
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.running());

    // A completed timer can be used again after reset. Stopped at 50 ms, before its first tick at
    // 100, it leaves nothing behind that could fire in the next 500 ms.
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
    t.start();
    advance(50);
    t.stop();
    advance(500);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(LoopTest, TimerMayBeDeletedByItsOwnListener) {
    // Held by a raw pointer because the listener deletes the timer while its tick is still being
    // dispatched. With a count of 1 this is also the last tick, so the timer must not touch its
    // members afterwards, not even to report completion.
    auto* t = new Timer(10, 1);
    t->tick.add([&](int) { delete t; });
    t->start();
    advance(20);  // no use after free (the sanitizer build checks)
}

TEST(SignalTest, OrderDuplicatesAndChangesDuringDispatch) {
    Signal<int> s;
    std::vector<std::string> calls;
    // Only the address matters: it identifies the owner when adding and removing listeners.
    int ownerA = 0;
    // Captured by reference, so the first listener sees the id that is assigned further down.
    ListenerId second = 0;
    s.add(&ownerA, [&](int v) {
        calls.push_back("a" + std::to_string(v));
        s.remove(second);               // removed during the dispatch: not called
        s.add([&](int) { calls.push_back("late"); });  // added during it: called next time
    });
    // The owner already has a listener, so this add changes nothing and the first callback stays.
    // That leaves two listeners, "a" and "b".
    s.add(&ownerA, [&](int) { calls.push_back("duplicate"); });
    second = s.add([&](int) { calls.push_back("b"); });
    EXPECT_EQ(s.numListeners(), 2u);
    s.dispatch(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
    // Removing by owner needs no listener id. Only "late" remains for the second dispatch; with
    // "a" still there, "a2" would come first.
    s.remove(&ownerA);
    s.dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "late"}));
}

TEST(SignalTest, ASignalDestroyedByItsListenerCallsNoFurtherOne) {
    auto s = std::make_unique<Signal<const std::string&>>();
    std::vector<std::string> calls;
    s->add([&](const std::string& v) {
        calls.push_back("first " + v);
        // Destroys the signal in the middle of its own dispatch, which then has to end without
        // reading the listener list again.
        s.reset();
    });
    s->add([&](const std::string& v) { calls.push_back("second " + v); });
    s->dispatch("x");
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first x"}));
}

// A minimal dispatcher whose parent link forms the event path. The parent is not owned and has to
// outlive the node, hence the declaration order root, mid, leaf in the test.
struct Node : EventDispatcher {
    explicit Node(Node* p = nullptr) : parent(p) {}
    EventDispatcher* eventParent() const override { return parent; }
    Node* parent;
};

TEST(EventTest, CaptureTargetAndBubbleAlongTheParentChain) {
    Node root, mid(&root), leaf(&mid);
    std::vector<std::string> seen;
    // The last argument registers for the capture phase, which runs from the root down before the
    // target is reached and is numbered 1.
    root.addEventListener("x", [&](Event& e) { seen.push_back("root-capture" + std::to_string(int(e.eventPhase()))); }, true);
    root.addEventListener("x", [&](Event&) { seen.push_back("root"); });
    // While the event bubbles, the target stays the leaf and only the current target changes.
    mid.addEventListener("x", [&](Event& e) {
        seen.push_back("mid");
        EXPECT_EQ(e.target(), &leaf);
        EXPECT_EQ(e.currentTarget(), &mid);
    });
    leaf.addEventListener("x", [&](Event&) { seen.push_back("leaf-capture"); }, true);  // not at the target
    leaf.addEventListener("x", [&](Event&) { seen.push_back("leaf"); });
    leaf.dispatchEvent(Event("x", true, true));
    EXPECT_EQ(seen, (std::vector<std::string>{"root-capture1", "leaf", "mid", "root"}));

    seen.clear();
    // Stopping the propagation ends the way up after this node: both listeners of mid run, in the
    // order they were added, but the bubbling one of root does not.
    mid.addEventListener("x", [&](Event& e) { e.stopPropagation(); seen.push_back("mid2"); });
    leaf.dispatchEvent(Event("x", true, true));
    EXPECT_EQ(seen, (std::vector<std::string>{"root-capture1", "leaf", "mid", "mid2"}));

    seen.clear();
    // Capture listeners of the ancestors still hear an event that does not bubble; mid and the
    // plain listener of root do not.
    leaf.dispatchEvent(Event("x", false, false));  // not bubbling: the target only
    EXPECT_EQ(seen, (std::vector<std::string>{"root-capture1", "leaf"}));
}

}  // namespace
}  // namespace mivra
