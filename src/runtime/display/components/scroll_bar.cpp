/*
 * Turns presses on four child sprites into line scrolling of a weakly held text field. Arrows,
 * track and thumb all end in setScrollPosition, which clamps the line and hands it to the field.
 * The thumb's place is not stored: thumbRect works it out from the field whenever it is needed,
 * for drawing as well as for presses. The field's scroll event leads back to redraw, so the bar
 * also follows scrolling that it did not start.
 */
#include "runtime/display/components/scroll_bar.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"

namespace mivra {

namespace {
constexpr double kTrackLine = 6;   // drawn width of the track
constexpr double kThumbWidth = 10;  // drawn width of the thumb
constexpr double kChevron = 12;

std::shared_ptr<Sprite> part(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}
}  // namespace

ScrollBar::ScrollBar(double height, double width)
    : SizedSprite(width, height, 1, 1),
      up_(part("up_arrow")),
      down_(part("down_arrow")),
      track_(part("track")),
      thumb_(part("thumb")) {
    // Later children lie above earlier ones, so the thumb must follow the track to be seen and
    // pressed.
    for (const auto& p : {track_, thumb_, up_, down_}) addChild(p);
    up_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { scrollBy(-1); });
    down_->addEventListener(MouseEvent::CLICK, this, [this](Event&) { scrollBy(1); });
    track_->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event& e) { trackPressed(localY(e)); });
    thumb_->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](Event& e) {
        dragging_ = true;
        // Keeps the grabbed point under the pointer: a press at 55 on a thumb whose top is 40
        // stores 15, which dragTo takes off again.
        dragOffset_ = localY(e) - thumbRect().top();
    });
    // The pointer stays captured by the thumb while it is down, so moves arrive here.
    thumb_->addEventListener(MouseEvent::MOUSE_MOVE, this, [this](Event& e) {
        if (dragging_) dragTo(localY(e));
    });
    thumb_->addEventListener(MouseEvent::MOUSE_UP, this, [this](Event&) { dragging_ = false; });
    redraw();
}

ScrollBar::~ScrollBar() {
    // The field's scroll listener captures this bar, so it has to go before the bar does.
    unbind();
    // The parts may outlive the bar (a screen may hold one): they must not call back into it.
    up_->removeEventListener(MouseEvent::CLICK, this);
    down_->removeEventListener(MouseEvent::CLICK, this);
    track_->removeEventListener(MouseEvent::MOUSE_DOWN, this);
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP})
        thumb_->removeEventListener(type, this);
}

void ScrollBar::unbind() {
    if (auto old = target_.lock()) old->removeEventListener(DisplayEvent::SCROLL, this);
    target_.reset();
}

void ScrollBar::setScrollTarget(const std::shared_ptr<TextField>& field) {
    unbind();
    target_ = field;
    if (field) field->addEventListener(DisplayEvent::SCROLL, this, [this](Event&) { redraw(); });
    update();
}

void ScrollBar::setArrowsVisible(bool visible) {
    arrowsVisible_ = visible;
    redraw();
}

void ScrollBar::setArrowHeight(double h) {
    arrowHeight_ = std::max(0.0, h);
    redraw();
}

void ScrollBar::update() { redraw(); }

bool ScrollBar::enabled() const {
    const auto field = target_.lock();
    return field && field->maxScrollV() > 1;
}

int ScrollBar::scrollPosition() const {
    const auto field = target_.lock();
    return field ? field->scrollV() : 1;
}

void ScrollBar::setScrollPosition(int line) {
    const auto field = target_.lock();
    // Being enabled means maxScrollV is above 1, which also keeps the clamp's bounds in order.
    if (!field || !enabled()) return;
    field->setScrollV(std::clamp(line, 1, field->maxScrollV()));
    redraw();
}

void ScrollBar::scrollBy(int lines) { setScrollPosition(scrollPosition() + lines); }

int ScrollBar::pageSize() const {
    const auto field = target_.lock();
    if (!field) return 1;
    return std::max(1, field->bottomScrollV() - field->scrollV() + 1);
}

QRectF ScrollBar::trackRect() const {
    if (!arrowsVisible_) return QRectF(0, 0, w_, h_);
    // Arrows share a short bar equally: at height 50 and arrow height 30 each gets 25 and the
    // track has no height left.
    const double a = std::min(arrowHeight_, h_ / 2);
    return QRectF(0, a, w_, h_ - 2 * a);
}

QRectF ScrollBar::thumbRect() const {
    const auto field = target_.lock();
    if (!field || field->maxScrollV() <= 1) return {};
    const QRectF track = trackRect();
    const int lines = std::max(1, field->numLines());
    // On a track of 140, 10 shown lines of 40 give 35, raised to kMinThumb, 40. The lower bound
    // gives way on a track shorter than that, so it never exceeds the upper one.
    const double length = std::clamp(track.height() * pageSize() / lines, std::min(kMinThumb, track.height()),
                                     track.height());
    const double fraction = static_cast<double>(field->scrollV() - 1) / (field->maxScrollV() - 1);
    return QRectF(0, track.top() + std::clamp(fraction, 0.0, 1.0) * (track.height() - length), w_, length);
}

void ScrollBar::trackPressed(double y) {
    const QRectF thumb = thumbRect();
    if (thumb.isEmpty()) return;
    if (y < thumb.top()) scrollBy(-pageSize());
    else if (y > thumb.bottom()) scrollBy(pageSize());
}

void ScrollBar::dragTo(double y) {
    const auto field = target_.lock();
    const QRectF thumb = thumbRect();
    if (!field || thumb.isEmpty()) return;
    const QRectF track = trackRect();
    const double room = track.height() - thumb.height();
    // A thumb as long as its track cannot move, and the division below would be by zero.
    if (room <= 0) return;
    const double fraction = std::clamp((y - dragOffset_ - track.top()) / room, 0.0, 1.0);
    setScrollPosition(1 + static_cast<int>(std::lround(fraction * (field->maxScrollV() - 1))));
}

double ScrollBar::localY(const Event& e) const {
    const auto* m = dynamic_cast<const MouseEvent*>(&e);
    // Stage coordinates are converted to the bar's own units, the ones thumbRect and trackRect
    // use, whichever part was pressed.
    return m ? globalToLocal(QPointF(m->stageX, m->stageY)).y() : 0.0;
}

void ScrollBar::redraw() {
    const bool on = enabled();
    const std::uint32_t ink = on ? art::kTextSecondary : art::kDivider;
    const QRectF track = trackRect();

    auto& t = track_->graphics();
    t.clear();
    // A bar with nothing to scroll draws no track: beside text that fits, a track would
    // only suggest more text on any background it stands on.
    if (on) {
        art::hitArea(t, track);
        art::card(t, QRectF((w_ - kTrackLine) / 2, track.top(), kTrackLine, track.height()), art::kDivider,
                  kTrackLine / 2);
    }
    track_->setMouseEnabled(on);

    auto& th = thumb_->graphics();
    th.clear();
    const QRectF thumb = thumbRect();
    if (!thumb.isEmpty()) {
        art::hitArea(th, thumb);
        art::card(th, QRectF((w_ - kThumbWidth) / 2, thumb.top(), kThumbWidth, thumb.height()), art::kTextSecondary,
                  kThumbWidth / 2);
    }
    thumb_->setVisible(on);
    // If the text stops overflowing during a drag, the hidden thumb must not go on dragging when
    // it returns.
    if (!on) dragging_ = false;

    const double a = std::min(arrowHeight_, h_ / 2);
    for (const auto& [arrow, dir, top] : {std::tuple{up_, art::Direction::Up, 0.0},
                                          std::tuple{down_, art::Direction::Down, h_ - a}}) {
        auto& g = arrow->graphics();
        g.clear();
        art::hitArea(g, QRectF(0, top, w_, a));
        art::chevron(g, w_ / 2, top + a / 2, kChevron, dir, ink);
        arrow->setVisible(arrowsVisible_);
        arrow->setMouseEnabled(on);
    }
}

}  // namespace mivra
