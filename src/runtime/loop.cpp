#include "runtime/loop.h"

#include "runtime/catch_point.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <stdexcept>
#include <unordered_map>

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

// ---------------------------------------------------------------- virtual clock

VirtualLoop::VirtualLoop(double startMs) : start_(startMs), now_(startMs) {}

TaskId VirtualLoop::schedule(double delayMs, std::function<void()> task) {
    const TaskId id = nextId_++;
    const Key key{now_ + (delayMs > 0 ? delayMs : 0), id};
    tasks_.emplace(key, std::move(task));
    byId_.emplace(id, key);
    return id;
}

void VirtualLoop::cancel(TaskId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    tasks_.erase(it->second);
    byId_.erase(it);
}

void VirtualLoop::runUntil(double until) {
    // A guard against work that keeps rescheduling itself for the same instant.
    constexpr std::size_t kMaxTasksPerRun = 50'000'000;
    std::size_t ran = 0;
    while (!tasks_.empty()) {
        auto it = tasks_.begin();
        if (it->first.due > until) break;
        if (it->first.due > now_) now_ = it->first.due;
        auto task = std::move(it->second);
        byId_.erase(it->first.seq);
        tasks_.erase(it);
        uncaught::guard("loop task", task);
        if (++ran > kMaxTasksPerRun) throw std::runtime_error("virtual loop: runaway task chain");
    }
    if (until > now_) now_ = until;
}

void VirtualLoop::runDue() { runUntil(now_); }

void VirtualLoop::advance(double ms) { runUntil(now_ + (ms > 0 ? ms : 0)); }

bool VirtualLoop::step() {
    if (tasks_.empty()) return false;
    runUntil(tasks_.begin()->first.due);
    return true;
}

// ---------------------------------------------------------------- Qt loop

struct QtLoop::Impl {
    QObject context;
    QElapsedTimer clock;
    TaskId nextId = 1;
    std::unordered_map<TaskId, QTimer*> timers;
};

QtLoop::QtLoop() : impl_(std::make_unique<Impl>()) { impl_->clock.start(); }

QtLoop::~QtLoop() {
    for (auto& [id, timer] : impl_->timers) delete timer;
}

double QtLoop::now() const { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()); }

double QtLoop::elapsed() const { return static_cast<double>(impl_->clock.elapsed()); }

TaskId QtLoop::schedule(double delayMs, std::function<void()> task) {
    const TaskId id = impl_->nextId++;
    auto* timer = new QTimer(&impl_->context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &impl_->context, [this, id, task = std::move(task)]() {
        auto it = impl_->timers.find(id);
        if (it == impl_->timers.end()) return;
        QTimer* t = it->second;
        impl_->timers.erase(it);
        t->deleteLater();
        uncaught::guard("loop task", task);
    });
    impl_->timers.emplace(id, timer);
    timer->start(static_cast<int>(delayMs > 0 ? delayMs : 0));
    return id;
}

void QtLoop::cancel(TaskId id) {
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end()) return;
    it->second->stop();
    it->second->deleteLater();
    impl_->timers.erase(it);
}

}  // namespace mivra
