/*
 * Moves one property of a weakly held display object from a timer: each tick adds a fixed step to
 * the elapsed time, eases that into a value, writes it to the object and then signals the
 * listeners. Elapsed time counts from the start of the current run in either direction, so the
 * direction lives in a separate flag. A shared list, joined on construction and left on
 * destruction, answers whether some tween is running.
 */
#include "runtime/display/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/stage.h"

namespace mivra {

namespace Easing {
double linear(double t) { return t; }
double quadIn(double t) { return t * t; }
double quadOut(double t) { return t * (2 - t); }
// The halves meet at t = 0.5: 2 * 0.25 and -1 + 3 * 0.5 both give 0.5.
double quadInOut(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double quintIn(double t) { return t * t * t * t * t; }
double quintOut(double t) {
    const double u = t - 1;
    return u * u * u * u * u + 1;
}
double quintInOut(double t) {
    if (t < 0.5) return 16 * t * t * t * t * t;
    const double u = 2 * t - 2;
    return 0.5 * u * u * u * u * u + 1;
}
double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) { return t < 0.5 ? bounceIn(2 * t) / 2 : 0.5 + bounceOut(2 * t - 1) / 2; }
}  // namespace Easing

namespace {
std::vector<const Tween*>& liveTweens() {
    static std::vector<const Tween*> tweens;
    return tweens;
}
}  // namespace

bool Tween::anyRunning() {
    for (const Tween* t : liveTweens())
        if (t->running()) return true;
    return false;
}

Tween::Tween(const DisplayObjectPtr& target, Property property, Easing::Function easing, double from, double to,
             double durationMs)
    : target_(target),
      property_(property),
      easing_(easing ? easing : Easing::linear),
      from_(from),
      to_(to),
      duration_(std::max(0.0, durationMs)),
      value_(from) {
    liveTweens().push_back(this);
    apply(from_);
    start();
}

Tween::~Tween() {
    *alive_ = false;
    std::erase(liveTweens(), this);
}

double Tween::get(const DisplayObject& o, Property p) {
    switch (p) {
    case Property::X: return o.x();
    case Property::Y: return o.y();
    case Property::Alpha: return o.alpha();
    case Property::ScaleX: return o.scaleX();
    case Property::ScaleY: return o.scaleY();
    case Property::Width: return o.width();
    case Property::Height: return o.height();
    case Property::Rotation: return o.rotation();
    }
    return 0;
}

void Tween::set(DisplayObject& o, Property p, double v) {
    switch (p) {
    case Property::X: o.setX(v); break;
    case Property::Y: o.setY(v); break;
    case Property::Alpha: o.setAlpha(v); break;
    case Property::ScaleX: o.setScaleX(v); break;
    case Property::ScaleY: o.setScaleY(v); break;
    case Property::Width: o.setWidth(v); break;
    case Property::Height: o.setHeight(v); break;
    case Property::Rotation: o.setRotation(v); break;
    }
}

void Tween::apply(double v) {
    value_ = v;
    if (auto t = target_.lock()) set(*t, property_, v);
}

// Keeps the elapsed time, so a stopped tween resumes where it stood.
void Tween::start() {
    if (!timer_) {
        timer_ = std::make_unique<Timer>(stepMs_, 0);
        timer_->tick.add([this](int) { step(); });
    }
    timer_->start();
    Stage::requestFrames();
}

void Tween::stop() {
    if (timer_) timer_->stop();
}

bool Tween::running() const { return timer_ && timer_->running(); }

void Tween::setStepMs(double ms) {
    if (ms <= 0) return;
    stepMs_ = ms;
    if (timer_) timer_->setDelay(ms);
}

// Ends a yoyo too, and fires `changed` but not `finished`.
void Tween::fforward() {
    stop();
    elapsed_ = duration_;
    apply(forward_ ? to_ : from_);
    changed.dispatch(value_);
}

void Tween::reverse() {
    forward_ = !forward_;
    // Mirroring the time avoids a jump: 300 of 1000 ms forwards becomes 700 backwards, and step()
    // then eases 1 - 0.7 = 0.3, the same point of the curve.
    elapsed_ = duration_ - elapsed_;
    start();
}

void Tween::continueTo(double to, double durationMs) {
    // The old start value is lost here, so a later backward run returns to this point.
    from_ = value_;
    to_ = to;
    duration_ = std::max(0.0, durationMs);
    elapsed_ = 0;
    forward_ = true;
    start();
}

void Tween::step() {
    if (target_.expired()) {
        stop();
        return;
    }
    elapsed_ = std::min(duration_, elapsed_ + stepMs_);
    // Steps of 1000/30 ms do not add up to whole milliseconds exactly.
    if (duration_ - elapsed_ < 1e-6) elapsed_ = duration_;
    // A zero duration counts as complete, which avoids 0 / 0 and ends the run on its first tick.
    const double t = duration_ <= 0 ? 1.0 : elapsed_ / duration_;
    // Backwards the same curve is walked from its end, as the runtime's yoyo does.
    const double progress = forward_ ? easing_(t) : easing_(1 - t);
    // The end takes the exact stored value, free of rounding. Before it, 10 to 20 with quadIn at t
    // = 0.5 gives 10 + 10 * 0.25 = 12.5.
    const double v = elapsed_ >= duration_ ? (forward_ ? to_ : from_) : from_ + (to_ - from_) * progress;
    apply(v);
    // A listener may drop the tween (a screen replacing it): touch nothing after that.
    const auto alive = alive_;
    changed.dispatch(value_);
    // The copied pointer keeps the flag readable after destruction. Elapsed time is read again
    // because a listener may have called continueTo(), which resets it, and then the run has not
    // finished.
    if (!*alive || elapsed_ < duration_) return;

    const bool endedForward = forward_;
    if (yoyo_) {
        forward_ = !forward_;
        elapsed_ = 0;
    } else {
        // Stopping before the dispatch lets a `finished` listener start the tween again without
        // having that undone.
        stop();
    }
    finished.dispatch(endedForward);
}

}  // namespace mivra
