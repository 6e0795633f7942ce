/*
 * Runs each firing as one loop task, with the next one armed before listeners are told, so a
 * stop() or setDelay() from a listener acts on the task already waiting.
 */
#include "runtime/timer.h"

namespace mivra {

Timer::Timer(double delayMs, int repeatCount) : loop_(Loop::current()), delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    *alive_ = false;
    stop();
}

void Timer::start() {
    if (running_) return;
    running_ = true;
    arm();
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    loop_.cancel(task_);
    task_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = ms;
    if (running_) {
        loop_.cancel(task_);
        arm();
    }
}

void Timer::arm() {
    task_ = loop_.schedule(delay_, [this] { fire(); });
}

void Timer::fire() {
    task_ = 0;
    if (!running_) return;
    ++count_;
    // With a repeat count of 3 the third firing is the last; start() without reset() then fires
    // once more, since 4 >= 3.
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last)
        running_ = false;
    else
        arm();
    // Listeners may stop, reset, restart or even delete the timer.
    const auto alive = alive_;
    tick.dispatch(count_);
    if (last && *alive) complete.dispatch();
}

}  // namespace mivra
