#pragma once
// Property tweens on the loop (runtime Timer; no QTimer).
//
// Durations are milliseconds. A tween moves one property of a display object from a start to an end value over a
// duration, updating every frame interval (1000 / 30 ms by default) and landing on the
// end value exactly at the end. It holds the object weakly: a tween of an object that
// is gone stops. Yoyo: when the run ends the tween plays back to the start, then
// forwards again, without end, until stopped. `finished` fires after each run
// (forward or back) with the direction just completed; `changed` after every step.
// Listeners of either may destroy the tween.

#include <functional>
#include <memory>

#include "runtime/display/display_object.h"
#include "runtime/signal.h"
#include "runtime/timer.h"

namespace mivra {

namespace Easing {
using Function = double (*)(double t);  // t in [0, 1] -> progress, 0 at 0 and 1 at 1
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
}  // namespace Easing

class Tween {
public:
    enum class Property { X, Y, Alpha, ScaleX, ScaleY, Width, Height, Rotation };

    // Starts at once (the object takes `from` now).
    Tween(const DisplayObjectPtr& target, Property property, Easing::Function easing, double from, double to,
          double durationMs);
    ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void start();
    // Stops where it stands.
    void stop();
    // Jumps to the end value of the current direction and stops.
    void fforward();
    bool running() const;
    void setYoyo(bool v) { yoyo_ = v; }
    bool yoyo() const { return yoyo_; }
    // Plays from the end back to the start (continuing from where it stands).
    void reverse();
    // A new run from where the value stands now to `to`, over durationMs, forwards.
    void continueTo(double to, double durationMs);
    void setStepMs(double ms);

    double position() const { return value_; }
    double begin() const { return from_; }
    double finish() const { return to_; }
    Property property() const { return property_; }

    // Some tween is running (the stage ticks meanwhile, see Stage::needsFrames).
    static bool anyRunning();

    static double get(const DisplayObject& obj, Property p);
    static void set(DisplayObject& obj, Property p, double v);

    Signal<double> changed;
    // true when a forward run ended, false when a backward one did.
    Signal<bool> finished;

private:
    void step();
    void apply(double v);

    std::weak_ptr<DisplayObject> target_;
    Property property_;
    Easing::Function easing_;
    double from_, to_, duration_;
    double elapsed_ = 0;
    double value_;
    bool forward_ = true;
    bool yoyo_ = false;
    double stepMs_ = 1000.0 / 30.0;
    std::unique_ptr<Timer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed
};

}  // namespace mivra
