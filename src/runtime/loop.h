#pragma once
// The event loop: post a task, run a callback after a delay, tell the time.
//
// Everything of the system runs on one loop, in turn. Two implementations:
// QtLoop over the Qt event loop (the app), VirtualLoop, a virtual clock for tests
// that runs due work in order only when the test advances time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace mivra {

using TaskId = std::uint64_t;

class Loop {
public:
    virtual ~Loop() = default;

    // Milliseconds since the epoch (wall clock for QtLoop, virtual for VirtualLoop).
    virtual double now() const = 0;
    // Milliseconds since the loop was made; never goes back.
    virtual double elapsed() const = 0;

    // Runs the task later on the loop, after work already due.
    TaskId post(std::function<void()> task) { return schedule(0, std::move(task)); }
    // Runs the task once, delayMs from now. Tasks due at the same time run in the order scheduled.
    virtual TaskId schedule(double delayMs, std::function<void()> task) = 0;
    // Drops a task that has not run yet; unknown ids are ignored.
    virtual void cancel(TaskId id) = 0;

    // The loop the system runs on. Set by the app or a test before anything uses it.
    static Loop& current();
    static bool hasCurrent();
    static void setCurrent(Loop* loop);

    // Called after every task the loop ran, with the task's id: the display's redraw
    // watch learns from it that something may have changed. One observer; empty for none.
    void setAfterTask(std::function<void(TaskId)> fn) { afterTask_ = std::move(fn); }

protected:
    void ran(TaskId id) {
        if (afterTask_) afterTask_(id);
    }

private:
    std::function<void(TaskId)> afterTask_;
};

namespace detail {
// Tasks by due time (ms on the loop's own clock), then in the order scheduled.
class TaskQueue {
public:
    TaskId add(double due, std::function<void()> task);
    void cancel(TaskId id);
    bool empty() const { return tasks_.empty(); }
    std::size_t size() const { return tasks_.size(); }
    double nextDue() const { return tasks_.begin()->first.due; }
    TaskId nextId() const { return tasks_.begin()->first.seq; }
    // The first task, taken out of the queue.
    std::function<void()> take();
    // The id the next added task gets: tasks added from now on have this id or a later one.
    TaskId upcomingId() const { return nextId_; }

private:
    struct Key {
        double due;
        TaskId seq;
        bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    TaskId nextId_ = 1;
    std::map<Key, std::function<void()>> tasks_;
    std::map<TaskId, Key> byId_;
};
}  // namespace detail

// The virtual clock. Time moves only through advance() and runDue().
class VirtualLoop : public Loop {
public:
    // Starts at a fixed date, so that date texts in tests do not depend on the machine.
    static constexpr double kDefaultStart = 1767225600000.0;  // 2026-01-01 00:00:00 UTC

    explicit VirtualLoop(double startMs = kDefaultStart);

    double now() const override { return now_; }
    double elapsed() const override { return now_ - start_; }
    TaskId schedule(double delayMs, std::function<void()> task) override;
    void cancel(TaskId id) override;

    // Runs everything due now (posted tasks and tasks they post for now).
    void runDue();
    // Moves the clock forward by ms, running every task in the order it falls due,
    // with the clock standing at each task's due time while it runs.
    void advance(double ms);
    // Advances to the next due task and runs what is due then; false when nothing is waiting.
    bool step();
    std::size_t pending() const { return tasks_.size(); }
    // When the first waiting task falls due (as now() counts), if any.
    std::optional<double> nextDue() const;

private:
    void runUntil(double until);

    double start_;
    double now_;
    detail::TaskQueue tasks_;
};

// The loop over Qt's event loop. Needs a Q(Core|Gui)Application.
//
// Its tasks wait in one queue of its own; one kernel timer (a Linux timerfd, watched by
// a socket notifier) is set to the first due time, to the microsecond, so that a wait
// sleeps until exactly then and no timer object is made per task. Each wake-up runs the
// tasks that are due and were scheduled before it began; tasks they post for now run on
// the next turn, after the Qt events that arrived meanwhile.
class QtLoop : public Loop {
public:
    QtLoop();
    ~QtLoop() override;

    double now() const override;
    double elapsed() const override;
    TaskId schedule(double delayMs, std::function<void()> task) override;
    void cancel(TaskId id) override;

private:
    void runDue();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The Qt loop for real time (needs a Q(Core|Gui)Application), else a virtual clock.
std::unique_ptr<Loop> makeLoop(bool realTime);

// Installs a loop as the current one for a scope, restoring the previous one after.
class LoopScope {
public:
    explicit LoopScope(Loop& loop);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    Loop* previous_;
};

}  // namespace mivra
