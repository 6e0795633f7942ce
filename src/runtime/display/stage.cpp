/*
 * Runs a tree of display objects: its frame clock, pointer and key input, dragging and text focus.
 * start sets a timer going whose ticks send the frame event, advance clips and run first frames;
 * the timer rests when nothing needs frames, and requestFrames wakes it. A press captures its
 * target, which then gets the moves and the release that follow, so pointer calls must come in
 * that order. The captured object, the dragged one and the focused field are held weakly, as
 * listeners may drop them at any time.
 */
#include "runtime/display/stage.h"

#include <algorithm>

#include "runtime/display/clip.h"
#include "runtime/display/display_events.h"
#include "runtime/display/text_field.h"
#include "runtime/display/tween.h"

namespace mivra {

namespace {
// The stages alive, for requestFrames (one in the app; tests make several).
std::vector<Stage*>& liveStages() {
    // Plain pointers, kept valid by the constructor, which adds the stage, and the destructor,
    // which removes it.
    static std::vector<Stage*> stages;
    return stages;
}

bool insideMask(const DisplayObject& o, QPointF stagePoint) {
    const auto& m = o.mask();
    return !m || m->shapePath().contains(m->globalToLocal(stagePoint));
}

bool shapeHit(const DisplayObject& o, QPointF stagePoint) {
    if (!o.visible() || o.isMask() || !insideMask(o, stagePoint)) return false;
    return o.hitsLocal(o.globalToLocal(stagePoint));
}

// The pointer target below o for a stage point, or nullptr: the topmost interactive,
// mouse-enabled object whose visible, unmasked shape is under the point.
DisplayObject* pick(DisplayObject& o, QPointF p) {
    if (!o.visible() || o.isMask() || !insideMask(o, p)) return nullptr;
    auto* c = dynamic_cast<Container*>(&o);
    if (!c) return (o.isInteractive() && o.mouseEnabled() && o.hitsLocal(o.globalToLocal(p))) ? &o : nullptr;

    // With mouseChildren off the search ends here: the answer is the container itself or nothing,
    // never a descendant.
    if (!c->mouseChildren()) return (c->mouseEnabled() && c->hitsLocal(c->globalToLocal(p))) ? c : nullptr;

    const auto children = c->children();
    // Children are painted first to last, so the last one lies on top and is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.isInteractive()) {
            // A shape's hit is a hit on its container's own content.
            if (shapeHit(child, p) && c->mouseEnabled()) return c;
            continue;
        }
        if (DisplayObject* r = pick(child, p)) return r;
    }
    // The container's own content lies beneath its children, so it is tested last.
    return (c->mouseEnabled() && c->hitsOwn(c->globalToLocal(p))) ? c : nullptr;
}
}  // namespace

Stage::Stage() {
    setName("root1");
    onStage_ = true;
    liveStages().push_back(this);
}

Stage::~Stage() {
    std::erase(liveStages(), this);
    // The tree goes with the stage; what survives it (held elsewhere) is off the stage
    // now and will hear "addedToStage" when it joins another.
    for (const auto& child : children()) clearOnStage(*child);
}

// Clears the flag through the whole subtree without dispatching an event.
void Stage::clearOnStage(DisplayObject& o) {
    o.onStage_ = false;
    if (auto* c = dynamic_cast<Container*>(&o))
        for (const auto& child : c->children()) clearOnStage(*child);
}

void Stage::setFrameRate(double fps) {
    // The rate is a divisor for the timer delay (50 frames a second gives 20), so zero and
    // negative values are ignored.
    if (fps <= 0) return;
    frameRate_ = fps;
    if (timer_) timer_->setDelay(1000.0 / frameRate_);
}

void Stage::start() {
    if (!timer_) {
        timer_ = std::make_unique<Timer>(1000.0 / frameRate_, 0);
        timer_->tick.add([this](int) {
            tick();
            // started_ is tested again because a listener may have called stop() during the tick.
            // It stays true when the timer rests here, and that is what lets requestFrames start
            // the timer again.
            if (started_ && !needsFrames()) timer_->stop();
        });
    }
    started_ = true;
    // The first tick decides whether more are needed.
    timer_->start();
}

void Stage::stop() {
    started_ = false;
    if (timer_) timer_->stop();
}

bool Stage::ticking() const { return timer_ && timer_->running(); }

// Wakes the timer of each live stage that has been started; one halted by stop() stays halted.
void Stage::requestFrames() {
    for (Stage* s : liveStages())
        if (s->started_ && s->timer_) s->timer_->start();
}

namespace {
// Lists a parent before its children. The strong pointers keep every listed object alive while
// listeners change the tree.
void collect(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<Container*>(o.get()))
        for (const auto& child : c->children()) collect(child, out);
}

bool wantsFrames(const DisplayObject& o) {
    // Visibility is not considered: a hidden object that listens for frames keeps the timer
    // running.
    if (o.hasEventListener(DisplayEvent::ENTER_FRAME)) return true;
    if (const auto* clip = dynamic_cast<const Clip*>(&o);
        clip && (!clip->hadFirstFrame() || (clip->isPlaying() && clip->totalFrames() > 1)))
        return true;
    if (const auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& child : c->children())
            if (wantsFrames(*child)) return true;
    return false;
}
}  // namespace

// Tweens are asked about globally, so one running anywhere keeps each started stage ticking.
bool Stage::needsFrames() const { return Tween::anyRunning() || wantsFrames(*this); }

void Stage::tick() {
    ++ticks_;
    // Holds the stage, if a shared_ptr owns it, in case a listener lets go of it during the tick.
    const auto keep = weak_from_this().lock();
    std::vector<DisplayObjectPtr> all;
    for (const auto& child : children()) collect(child, all);

    // (1) the frame event, the stage first.
    if (hasEventListener(DisplayEvent::ENTER_FRAME)) dispatchEvent(Event(DisplayEvent::ENTER_FRAME));
    for (const auto& o : all)
        if (o->hasEventListener(DisplayEvent::ENTER_FRAME)) o->dispatchEvent(Event(DisplayEvent::ENTER_FRAME));

    // (2) playing clips move on.
    for (const auto& o : all)
        if (auto* clip = dynamic_cast<Clip*>(o.get()); clip && clip->stage() == this) clip->advance();

    // (3) first frames of clips that joined since, in tree order.
    all.clear();
    // Collected afresh, since listeners and advancing clips may have added or removed objects. The
    // stage() test in the loop is still needed, because one clip's first frame may take a later
    // one off the stage.
    for (const auto& child : children()) collect(child, all);
    for (const auto& o : all)
        if (auto* clip = dynamic_cast<Clip*>(o.get()); clip && !clip->hadFirstFrame() && clip->stage() == this)
            clip->firstFrame();
}

// Never null: a point over nothing goes to the stage itself.
DisplayObject* Stage::hitTarget(double x, double y) {
    DisplayObject* t = pick(*this, QPointF(x, y));
    return t ? t : this;
}

void Stage::dispatchPointer(const char* type, DisplayObject* target, double x, double y) {
    const QPointF local = target->globalToLocal(QPointF(x, y));
    MouseEvent e(type, x, y, local.x(), local.y());
    target->dispatchEvent(e);
}

void Stage::beginDrag(DisplayObject& obj, bool lockCenter, std::optional<QRectF> limits) {
    dragged_ = obj.weak_from_this();
    dragLimits_ = limits;
    const QPointF p = obj.parent() ? obj.parent()->globalToLocal(pointer_) : pointer_;
    // The offset is in the parent's units. An object at x = 100 pressed at x = 130 gets -30, so a
    // pointer at 150 puts it at 120. With lockCenter the object's origin jumps to the pointer at
    // once.
    dragOffset_ = lockCenter ? QPointF(0, 0) : QPointF(obj.x(), obj.y()) - p;
    if (lockCenter) followDrag();
}

// Null ends whatever drag is on; otherwise the drag ends only if it is this object's.
void Stage::endDrag(const DisplayObject* obj) {
    if (!obj || dragged_.lock().get() == obj) dragged_.reset();
}

void Stage::followDrag() {
    auto obj = dragged_.lock();
    if (!obj || obj->stage() != this) return;
    const QPointF p = obj->parent() ? obj->parent()->globalToLocal(pointer_) : pointer_;
    QPointF to = p + dragOffset_;
    if (dragLimits_) {
        const QRectF& r = *dragLimits_;
        // std::clamp needs its lower bound first, but a rectangle may have a negative width: left
        // 50 and width -20 give right 30, so the range is taken as 30 to 50.
        to.setX(std::clamp(to.x(), std::min(r.left(), r.right()), std::max(r.left(), r.right())));
        to.setY(std::clamp(to.y(), std::min(r.top(), r.bottom()), std::max(r.top(), r.bottom())));
    }
    obj->setPosition(to.x(), to.y());
}

void Stage::pointerDown(double x, double y) {
    pointer_ = QPointF(x, y);
    DisplayObject* target = hitTarget(x, y);
    captured_ = target->weak_from_this();
    auto field = std::dynamic_pointer_cast<TextField>(captured_.lock());
    // A press on anything but an input field passes null and so takes the focus away.
    setFocus(field && field->type() == TextField::Type::Input ? field : nullptr);
    if (settings_.gestureInput) swipes_.press(pointer_, Loop::current().elapsed());
    dispatchPointer(MouseEvent::MOUSE_DOWN, target, x, y);
}

void Stage::pointerMove(double x, double y) {
    pointer_ = QPointF(x, y);
    followDrag();
    const auto pressed = captured_.lock();
    // The pressed object keeps getting moves when the pointer has left it, until it is off this
    // stage.
    DisplayObject* target = (pressed && pressed->stage() == this) ? pressed.get() : hitTarget(x, y);
    dispatchPointer(MouseEvent::MOUSE_MOVE, target, x, y);
}

void Stage::pointerUp(double x, double y) { release(x, y, true); }

// Ends the press at the last known position: MOUSE_UP is still sent, so listeners can reset, but
// neither a swipe nor a click follows.
void Stage::pointerCancel() {
    swipes_.cancel();
    release(pointer_.x(), pointer_.y(), false);
}

void Stage::release(double x, double y, bool mayTap) {
    pointer_ = QPointF(x, y);
    followDrag();
    const DisplayObjectPtr pressed = captured_.lock();
    // Cleared before any event goes out, so the press is over by the time listeners run; the local
    // strong pointer keeps the object alive to the end of the call.
    captured_.reset();
    const bool pressedHere = pressed && pressed->stage() == this;
    DisplayObject* under = hitTarget(x, y);
    DisplayObject* target = pressedHere ? pressed.get() : under;
    dispatchPointer(MouseEvent::MOUSE_UP, target, x, y);
    if (settings_.gestureInput && mayTap) {
        if (const auto s = swipes_.release(pointer_, Loop::current().elapsed())) {
            // A swipe is not a tap as well.
            GestureEvent e(GestureEvent::SWIPE, s->x, s->y, x, y);
            (pressedHere ? pressed.get() : static_cast<DisplayObject*>(this))->dispatchEvent(e);
            return;
        }
    }
    if (!pressedHere || !mayTap) return;
    // A tap: the release is still on the pressed object (or on something inside it).
    bool onPressed = under == pressed.get();
    if (auto* c = dynamic_cast<Container*>(pressed.get()); c && !onPressed) onPressed = c->contains(under);
    // Asked again because a MOUSE_UP listener may have removed the object.
    if (onPressed && pressed->stage() == this) dispatchPointer(MouseEvent::CLICK, pressed.get(), x, y);
}

void Stage::swipe(int offsetX, int offsetY, double x, double y) {
    GestureEvent e(GestureEvent::SWIPE, offsetX, offsetY, x, y);
    hitTarget(x, y)->dispatchEvent(e);
}

void Stage::setFocus(const std::shared_ptr<TextField>& field) {
    const auto old = focus_.lock();
    if (old == field) return;
    // Set before the events, so listeners already find the new focus.
    focus_ = field;
    if (old) {
        old->dispatchEvent(Event(DisplayEvent::FOCUS_OUT, true));
        if (!old->multiline()) old->dispatchEvent(Event(DisplayEvent::SOFT_KEYBOARD_DEACTIVATE, true));
    }
    // A FOCUS_OUT listener may have moved the focus on; this field then gets no FOCUS_IN.
    if (field && focus_.lock() == field) field->dispatchEvent(Event(DisplayEvent::FOCUS_IN, true));
}

namespace {
bool dispatchKey(Stage& stage, const std::shared_ptr<TextField>& focus, const char* type, int keyCode, int charCode) {
    KeyboardEvent e(type, keyCode, charCode);
    // A focused field that has left this stage is passed over and the stage gets the key. The
    // result is that of dispatchEvent.
    if (focus && focus->stage() == &stage) return focus->dispatchEvent(e);
    return stage.dispatchEvent(e);
}
}  // namespace

bool Stage::keyDown(int keyCode, int charCode) {
    return dispatchKey(*this, focus_.lock(), KeyboardEvent::KEY_DOWN, keyCode, charCode);
}

bool Stage::keyUp(int keyCode, int charCode) {
    return dispatchKey(*this, focus_.lock(), KeyboardEvent::KEY_UP, keyCode, charCode);
}

void Stage::keyText(const std::string& typed) {
    auto f = focus_.lock();
    if (!f || f->stage() != this) return;
    // On a single-line field the return key is the Done key: it closes the keyboard.
    const auto done = f->multiline() ? std::string::npos : typed.find_first_of("\r\n");
    // Typing "ab\ncd" into a single-line field finds the break at 2, enters "ab" and drops the
    // rest. In a multiline field done is npos, so the whole text goes in.
    f->typeText(typed.substr(0, done));
    // Typing may have led a listener to move the focus; only this field's own focus is closed.
    if (done != std::string::npos && focus_.lock() == f) setFocus(nullptr);
}

void Stage::keyBackspace() {
    if (auto f = focus_.lock(); f && f->stage() == this) f->backspace();
}

}  // namespace mivra
