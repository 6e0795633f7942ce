/*
 * Keeps the display tree and answers where an object lies, what a point hits and when objects join
 * or leave the stage. Transforms are worked out on demand by walking the parent pointers to the
 * root, so a moved object leaves nothing stale. Hit tests carry the point in stage units and
 * convert it for each object tested. Adding and removing children can lead to notifyStage, whose
 * events may run listeners that change the tree, so positions are worked out again after a
 * removal.
 */
#include "runtime/display/display_object.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "runtime/display/display_events.h"
#include "runtime/display/graphics.h"
#include "runtime/display/stage.h"

namespace mivra {

namespace {
int nextInstanceNumber() {
    static int n = 0;
    return ++n;
}

// The point (stage units) lies on o's visible, unmasked content.
bool shapeHitStage(const DisplayObject& o, QPointF stagePoint) {
    if (!o.visible() || o.isMask()) return false;
    if (const auto& m = o.mask(); m && !m->shapePath().contains(m->globalToLocal(stagePoint))) return false;
    return o.hitsLocal(o.globalToLocal(stagePoint));
}
}  // namespace

DisplayObject::DisplayObject() : name_("instance" + std::to_string(nextInstanceNumber())) {}

DisplayObject::~DisplayObject() {
    // maskOf_ is a plain pointer and would dangle once this object is gone. The opposite case
    // needs no step, since the masked object holds its mask by shared_ptr.
    if (mask_) mask_->maskOf_ = nullptr;
}

void DisplayObject::setRotation(double degrees) {
    // fmod keeps the sign and leaves a value within 360 either way, so one correction is enough:
    // 270 becomes -90, 540 becomes 180 and -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    rotation_ = r;
}

double DisplayObject::storedAlpha(double a) {
    // A NaN would pass through the clamp below, since its comparisons are false.
    if (std::isnan(a)) return 0;
    // The original runtime keeps alpha as a whole number of 1/256 steps, cut towards zero.
    const double steps = std::trunc(a * 256.0);
    // From 1, taking off 0.1 leaves 230.4 steps, cut to 230, so each such call costs 26 steps;
    // nine leave 22, and the tenth, below zero, is held at 0.
    return std::clamp(steps, 0.0, 256.0) / 256.0;
}

double DisplayObject::width() const { return localTransform().mapRect(contentBounds()).width(); }
double DisplayObject::height() const { return localTransform().mapRect(contentBounds()).height(); }

void DisplayObject::setWidth(double w) {
    const QRectF b = contentBounds();
    if (b.width() <= 0) return;
    // Only the size of w counts: content 200 wide with scaleX_ at -1 and w at 50 gives -0.25.
    scaleX_ = std::copysign(w / b.width(), scaleX_);  // a mirrored object stays mirrored
}

void DisplayObject::setHeight(double h) {
    const QRectF b = contentBounds();
    if (b.height() <= 0) return;
    scaleY_ = std::copysign(h / b.height(), scaleY_);
}

void DisplayObject::setMask(DisplayObjectPtr mask) {
    if (mask_ == mask) return;
    if (mask_) mask_->maskOf_ = nullptr;
    // A mask serves one object at a time, so its former user loses it here. The parameter still
    // holds a reference, so this reset cannot free the mask.
    if (mask && mask->maskOf_) mask->maskOf_->mask_.reset();
    mask_ = std::move(mask);
    if (mask_) mask_->maskOf_ = this;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root));
}

QTransform DisplayObject::localTransform() const {
    QTransform t;
    // Qt applies the last call first. With x_ at 10 and scaleX_ at 2, unrotated, local x 3 lands
    // at 16.
    t.translate(x_, y_);
    t.rotate(rotation_);
    t.scale(scaleX_, scaleY_);
    return t;
}

QTransform DisplayObject::transformToStage() const {
    QTransform t = localTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) t = t * p->localTransform();
    return t;
}

QPointF DisplayObject::globalToLocal(QPointF p) const {
    bool ok = false;
    const QTransform inv = transformToStage().inverted(&ok);
    // A scale of 0 has no inverse; NaN keeps the result from passing for a real point.
    return ok ? inv.map(p) : QPointF(std::nan(""), std::nan(""));
}

QRectF DisplayObject::contentBounds() const { return {}; }

QRectF DisplayObject::bounds(const DisplayObject* space) const {
    QRectF r = transformToStage().mapRect(contentBounds());
    if (space) {
        bool ok = false;
        const QTransform inv = space->transformToStage().inverted(&ok);
        if (ok) r = inv.mapRect(r);
    }
    return r;
}

bool DisplayObject::hitsLocal(QPointF) const { return false; }

bool DisplayObject::hitTestPoint(double stageX, double stageY) const {
    const QPointF p(stageX, stageY);
    for (const DisplayObject* a = parent_; a; a = a->parent_) {
        if (!a->visible_) return false;
        if (a->mask_ && !a->mask_->shapePath().contains(a->mask_->globalToLocal(p))) return false;
    }
    return shapeHitStage(*this, p);
}

QPainterPath DisplayObject::shapePath() const {
    QPainterPath path;
    path.addRect(contentBounds());
    return path;
}

void DisplayObject::paintContent(QPainter&) const {}

void DisplayObject::dispatchTap() {
    const QPointF local = contentBounds().center();
    const QPointF global = localToGlobal(local);
    MouseEvent e(MouseEvent::CLICK, global.x(), global.y(), local.x(), local.y());
    dispatchEvent(e);
}

void DisplayObject::startDrag(bool lockCenter, std::optional<QRectF> limits) {
    if (Stage* s = stage()) s->beginDrag(*this, lockCenter, limits);
}

void DisplayObject::stopDrag() {
    if (Stage* s = stage()) s->endDrag(this);
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

std::shared_ptr<void> DisplayObject::retainForDispatch() { return weak_from_this().lock(); }

void DisplayObject::listenerAdded(const std::string& type) {
    if (type == DisplayEvent::ENTER_FRAME) Stage::requestFrames();
}

void DisplayObject::notifyStage(bool added) {
    // A listener may drop the last outside reference, and this method still uses the object after
    // the events.
    const auto keep = weak_from_this().lock();
    if (added) {
        // Set before the event, so a listener that removes the object again sets off the removal
        // event. On the way out the flag falls only after the children are told.
        onStage_ = true;
        dispatchEvent(Event(DisplayEvent::ADDED_TO_STAGE));
    } else {
        dispatchEvent(Event(DisplayEvent::REMOVED_FROM_STAGE));
    }
    if (auto* c = dynamic_cast<Container*>(this)) {
        // Listeners may change children_ during the walk, so a copy is used; the test below skips
        // children that have left or were already told.
        const auto snapshot = c->children();
        for (const auto& child : snapshot)
            if (child->parent_ == this && child->onStage_ != added) child->notifyStage(added);
    }
    if (!added) onStage_ = false;
    onStageChanged();
}

// Container ---------------------------------------------------------------------

Container::~Container() {
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    // Refuses an ancestor, since a cycle would make the walks along parent_ endless.
    if (auto* c = dynamic_cast<Container*>(child.get()); c && c->contains(this)) return nullptr;
    if (child->parent_ == this) {
        // Adding a child again moves it; addChild brings it to the top.
        if (index < 0 || index > numChildren()) return nullptr;
        // A move within the list does not make it longer, so with three children index 3 becomes
        // 2, the top.
        setChildIndex(child, std::min(index, numChildren() - 1));
        return child;
    }
    if (index < 0 || index > numChildren()) return nullptr;
    if (child->parent_) child->parent_->removeChild(child.get());
    index = std::min(index, numChildren());  // a listener of the removal may have changed us
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    // Under a detached parent nothing is sent; the child is told when that parent's own tree joins
    // the stage.
    if (stage() && !child->onStage_) {
        child->notifyStage(true);
        Stage::requestFrames();  // its clips want their first frame
    }
    return child;
}

DisplayObjectPtr Container::removeChild(const DisplayObjectPtr& child) { return removeChild(child.get()); }

DisplayObjectPtr Container::removeChild(DisplayObject* child) {
    const int i = getChildIndex(child);
    return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr child = children_[static_cast<std::size_t>(index)];
    // Told while still attached, so listeners can still reach parent() and stage().
    if (child->onStage_) child->notifyStage(false);
    // Listeners of the removal may have moved it already.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    return child;
}

void Container::removeChildren() {
    while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr Container::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(const DisplayObjectPtr& child, int index) {
    const int from = getChildIndex(child.get());
    if (from < 0 || index < 0 || index >= numChildren() || from == index) return;
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, child);
}

bool Container::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

QRectF Container::contentBounds() const {
    QRectF r = ownBounds();
    for (const auto& c : children_) {
        // Hidden children count here, while shapePath leaves them out.
        const QRectF cb = c->localTransform().mapRect(c->contentBounds());
        if (cb.isNull()) continue;
        r = r.isNull() ? cb : r.united(cb);
    }
    return r;
}

QPainterPath Container::shapePath() const {
    QPainterPath path;
    const QRectF own = ownBounds();
    if (!own.isNull()) path.addRect(own);
    for (const auto& c : children_) {
        if (!c->visible()) continue;
        path = path.united(c->localTransform().map(c->shapePath()));
    }
    return path;
}

bool Container::hitsLocal(QPointF local) const {
    if (hitsOwn(local)) return true;
    // shapeHitStage takes stage units, so the point goes up to the stage and back down into each
    // child.
    const QPointF stagePoint = localToGlobal(local);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (shapeHitStage(**it, stagePoint)) return true;
    return false;
}

// Sprite -------------------------------------------------------------------------

Sprite::Sprite() : graphics_(std::make_unique<Graphics>()) {}
// Defaulted here because unique_ptr needs the complete Graphics type to delete it.
Sprite::~Sprite() = default;

void Sprite::paintContent(QPainter& painter) const { graphics_->paint(painter); }
QRectF Sprite::ownBounds() const { return graphics_->bounds(); }
bool Sprite::hitsOwn(QPointF local) const { return graphics_->hits(local); }

QPainterPath Sprite::shapePath() const {
    // Starts from the drawn outline, not the ownBounds rectangle, so a circle masks as a circle.
    QPainterPath path = graphics_->shapePath();
    for (const auto& c : children()) {
        if (!c->visible()) continue;
        path = path.united(c->localTransform().map(c->shapePath()));
    }
    return path;
}

}  // namespace mivra
