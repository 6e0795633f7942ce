#pragma once
// Recognises a swipe from one press and its release: a quick, mostly straight stroke.
// The stage feeds it its pointer input and sends the GestureEvent.

#include <optional>

#include <QPointF>

namespace mivra {

class SwipeRecognizer {
public:
    // Stage units the stroke must cover along its main direction.
    static constexpr double kMinDistance = 60;
    // The stroke must be this many times longer along its main direction than across it.
    static constexpr double kStraightness = 2;
    // Milliseconds from press to release, at most.
    static constexpr double kMaxDuration = 700;

    struct Offsets {
        int x = 0;
        int y = 0;
    };

    void press(QPointF at, double timeMs);
    // The swipe that the release ends, if the stroke was one; forgets the press either way.
    std::optional<Offsets> release(QPointF at, double timeMs);
    void cancel() { pressed_.reset(); }

private:
    std::optional<QPointF> pressed_;
    double pressTime_ = 0;
};

}  // namespace mivra
