#pragma once
// The runtime timer: a delay, a repeat count (0 repeats for ever), start, stop, reset.
//
// Starting a running timer changes nothing. Each firing dispatches `tick`, with the
// count of firings so far; when the repeat count is reached the timer stops and
// dispatches `complete`. Runs on the loop that was current when it was made.

#include <memory>

#include "runtime/loop.h"
#include "runtime/signal.h"

namespace mivra {

class Timer {
public:
    explicit Timer(double delayMs = 0, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    // Stops the timer and sets the count of firings back to 0.
    void reset();
    bool running() const { return running_; }

    double delay() const { return delay_; }
    // A new delay takes effect at once for a running timer (it waits the full new delay).
    void setDelay(double ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }
    int currentCount() const { return count_; }

    Signal<int> tick;
    Signal<> complete;

private:
    void arm();
    void fire();

    Loop& loop_;
    double delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    TaskId task_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mivra
