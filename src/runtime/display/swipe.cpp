/*
 * Reduces a press and its release to a unit step along one axis, with the pending press as the
 * state kept between the two calls.
 */
#include "runtime/display/swipe.h"

#include <cmath>

namespace mivra {

void SwipeRecognizer::press(QPointF at, double timeMs) {
    pressed_ = at;
    pressTime_ = timeMs;
}

std::optional<SwipeRecognizer::Offsets> SwipeRecognizer::release(QPointF at, double timeMs) {
    if (!pressed_) return std::nullopt;
    const QPointF d = at - *pressed_;
    pressed_.reset();
    if (timeMs - pressTime_ > kMaxDuration) return std::nullopt;
    const double ax = std::fabs(d.x());
    const double ay = std::fabs(d.y());
    // (80, 30) gives {1, 0}, since 80 >= 2 * 30; (80, 50) fits neither axis.
    if (ax >= kMinDistance && ax >= kStraightness * ay) return Offsets{d.x() > 0 ? 1 : -1, 0};
    if (ay >= kMinDistance && ay >= kStraightness * ax) return Offsets{0, d.y() > 0 ? 1 : -1};
    return std::nullopt;
}

}  // namespace mivra
