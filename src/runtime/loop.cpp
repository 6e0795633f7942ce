#include "runtime/loop.h"

#include "runtime/catch_point.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace mivra {

namespace {
Loop* g_current = nullptr;
}

Loop& Loop::current() {
    if (!g_current) throw std::logic_error("no current loop: install a QtLoop or VirtualLoop first");
    return *g_current;
}

bool Loop::hasCurrent() { return g_current != nullptr; }

void Loop::setCurrent(Loop* loop) { g_current = loop; }

LoopScope::LoopScope(Loop& loop) : previous_(g_current) { g_current = &loop; }

LoopScope::~LoopScope() { g_current = previous_; }

// ---------------------------------------------------------------- the queue

namespace detail {

TaskId TaskQueue::add(double due, std::function<void()> task) {
    const TaskId id = nextId_++;
    const Key key{due, id};
    tasks_.emplace(key, std::move(task));
    byId_.emplace(id, key);
    return id;
}

void TaskQueue::cancel(TaskId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    tasks_.erase(it->second);
    byId_.erase(it);
}

std::function<void()> TaskQueue::take() {
    auto it = tasks_.begin();
    auto task = std::move(it->second);
    byId_.erase(it->first.seq);
    tasks_.erase(it);
    return task;
}

}  // namespace detail

// ---------------------------------------------------------------- virtual clock

VirtualLoop::VirtualLoop(double startMs) : start_(startMs), now_(startMs) {}

TaskId VirtualLoop::schedule(double delayMs, std::function<void()> task) {
    return tasks_.add(now_ + (delayMs > 0 ? delayMs : 0), std::move(task));
}

void VirtualLoop::cancel(TaskId id) { tasks_.cancel(id); }

void VirtualLoop::runUntil(double until) {
    // A guard against work that keeps rescheduling itself for the same instant.
    constexpr std::size_t kMaxTasksPerRun = 50'000'000;
    std::size_t count = 0;
    while (!tasks_.empty()) {
        const double due = tasks_.nextDue();
        if (due > until) break;
        if (due > now_) now_ = due;
        const TaskId id = tasks_.nextId();
        auto task = tasks_.take();
        uncaught::guard("loop task", task);
        Loop::ran(id);
        if (++count > kMaxTasksPerRun) throw std::runtime_error("virtual loop: runaway task chain");
    }
    if (until > now_) now_ = until;
}

void VirtualLoop::runDue() { runUntil(now_); }

void VirtualLoop::advance(double ms) { runUntil(now_ + (ms > 0 ? ms : 0)); }

bool VirtualLoop::step() {
    if (tasks_.empty()) return false;
    runUntil(tasks_.nextDue());
    return true;
}

std::optional<double> VirtualLoop::nextDue() const {
    if (tasks_.empty()) return std::nullopt;
    return tasks_.nextDue();
}

std::unique_ptr<Loop> makeLoop(bool realTime) {
    if (realTime) return std::make_unique<QtLoop>();
    return std::make_unique<VirtualLoop>();
}

// ---------------------------------------------------------------- Qt loop

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
}  // namespace

struct QtLoop::Impl {
    std::int64_t startNs = monotonicNs();
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    detail::TaskQueue tasks;
    // The due time (ms since start) the kernel timer is set to; infinity when unset.
    double armedFor = std::numeric_limits<double>::infinity();

    double elapsedMs() const { return static_cast<double>(monotonicNs() - startNs) / kNsPerMs; }

    // Sets the kernel timer to the first due task, or clears it when nothing waits.
    void arm() {
        const double due = tasks.empty() ? std::numeric_limits<double>::infinity() : tasks.nextDue();
        if (due == armedFor) return;
        armedFor = due;
        itimerspec spec{};
        if (!tasks.empty()) {
            // An absolute time; one already past fires at once. Never 0, which would clear it,
            // and held below what the kernel's nanoseconds can count (about 290 years).
            constexpr double kLatestNs = 9e18;
            const double ns = std::min(kLatestNs - static_cast<double>(startNs), due * kNsPerMs);
            const std::int64_t at = std::max<std::int64_t>(1, startNs + static_cast<std::int64_t>(ns));
            spec.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
            spec.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
        }
        timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr);
    }
};

QtLoop::QtLoop() : impl_(std::make_unique<Impl>()) {
    impl_->fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (impl_->fd < 0) throw std::runtime_error("loop: no timer (timerfd_create: errno " + std::to_string(errno) + ")");
    impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fd, QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(), [this] { runDue(); });
}

QtLoop::~QtLoop() {
    impl_->notifier.reset();
    ::close(impl_->fd);
}

double QtLoop::now() const { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); }

double QtLoop::elapsed() const { return impl_->elapsedMs(); }

TaskId QtLoop::schedule(double delayMs, std::function<void()> task) {
    const TaskId id = impl_->tasks.add(impl_->elapsedMs() + (delayMs > 0 ? delayMs : 0), std::move(task));
    impl_->arm();
    return id;
}

void QtLoop::cancel(TaskId id) {
    impl_->tasks.cancel(id);
    impl_->arm();
}

void QtLoop::runDue() {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const auto got = ::read(impl_->fd, &expirations, sizeof expirations);
    // The timer fired: whatever is set next must be set anew.
    impl_->armedFor = std::numeric_limits<double>::infinity();
    const double now = impl_->elapsedMs();
    const TaskId before = impl_->tasks.upcomingId();
    // A task may run a nested event loop that runs later tasks meanwhile; each one is
    // taken out of the queue before it runs, so none runs twice.
    while (!impl_->tasks.empty() && impl_->tasks.nextDue() <= now && impl_->tasks.nextId() < before) {
        const TaskId id = impl_->tasks.nextId();
        auto task = impl_->tasks.take();
        uncaught::guard("loop task", task);
        Loop::ran(id);
    }
    impl_->arm();
}

}  // namespace mivra
