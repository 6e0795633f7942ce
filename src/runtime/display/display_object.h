#pragma once
// The display tree: display objects, containers and sprites.
//
// Ownership. Every display object lives in a std::shared_ptr (make them with
// std::make_shared or DisplayObject::make<T>()). A container owns its children: it
// holds a shared_ptr to each, and a child knows its parent by a plain pointer that the
// parent clears when the child leaves. Removing the last holder of an object frees it;
// a screen that wants to keep a child it took out holds the returned shared_ptr.
// The stage is the root; stage() answers it for every object on the tree.
//
// Coordinates are stage units (the stage is 480 x 800). A child's transform is
// scale, then rotation (degrees, clockwise, as on screen), then translation by (x, y).
//
// Events travel along the display parents (runtime/event.h): capture from the stage
// down, the target, then bubbling up. During a dispatch the objects on the way are
// kept alive, so a listener may remove the target from the tree.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/event.h"

class QPainter;

namespace mivra {

class Container;
class Stage;
class DisplayObject;

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    template <typename T, typename... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // The instance name; unnamed objects get "instanceN" (N counts objects made so far).
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double x, double y) { x_ = x; y_ = y; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    // Degrees, kept in (-180, 180] as the original runtime does.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    // Width and height in the parent's units: the content's bounds times the scale
    // (rotation included). Setting one changes the scale so that the content fills it;
    // an object without content keeps its scale.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // Alpha is kept as the original runtime keeps it: in steps of 1/256, cut towards
    // zero and held to [0, 1]. So alpha() after setAlpha(0.9) is 0.8984375 and ten steps
    // of -0.1 from 1 end at exactly 0. Compare with storedAlpha(v), not with v.
    double alpha() const { return alpha_; }
    void setAlpha(double a) { alpha_ = storedAlpha(a); }
    static double storedAlpha(double a);

    // An invisible object is neither drawn nor hit; an object at alpha 0 is hit.
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // False: the object itself is never a pointer target; presses go to what lies below
    // (a container's children may still be targets, see Container::mouseChildren).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }

    // A colour tint paints the whole object in one colour (24-bit RGB), keeping its
    // shape and alpha. None by default.
    const std::optional<std::uint32_t>& colorTint() const { return tint_; }
    void setColorTint(std::uint32_t rgb) { tint_ = rgb & 0xFFFFFFu; }
    void clearColorTint() { tint_.reset(); }

    // A mask: only where the mask object's shape lies is this object drawn and hit.
    // The mask is usually a child or sibling on the tree; while it serves as a mask it
    // is not drawn or hit itself. The object holds the mask (shared).
    const DisplayObjectPtr& mask() const { return mask_; }
    void setMask(DisplayObjectPtr mask);
    bool isMask() const { return maskOf_ != nullptr; }

    Container* parent() const { return parent_; }
    // The stage when the object is on the tree, else nullptr.
    Stage* stage() const;
    // The shared_ptr of this object (objects always live in one).
    DisplayObjectPtr self() { return shared_from_this(); }
    std::shared_ptr<const DisplayObject> self() const { return shared_from_this(); }

    // Geometry.
    QTransform localTransform() const;
    // From this object's units to the stage's (or the root's when off the tree).
    QTransform transformToStage() const;
    QPointF localToGlobal(QPointF p) const { return transformToStage().map(p); }
    QPointF globalToLocal(QPointF p) const;
    // The content's bounds in this object's own units (children included); empty when
    // there is nothing to draw.
    virtual QRectF contentBounds() const;
    // Bounds in the units of `space` (nullptr: the stage's).
    QRectF bounds(const DisplayObject* space = nullptr) const;

    // Hit by shape: is the stage point on this object's drawn content? Ignores
    // visibility and masks of this object (the stage's hit walk applies those).
    virtual bool hitsLocal(QPointF local) const;
    // The stage point is on the visible, unmasked content of this object (its
    // visibility, its parents' visibility and every mask on the way are checked).
    bool hitTestPoint(double stageX, double stageY) const;
    // The area this object covers in its own units, used when it serves as a mask.
    virtual QPainterPath shapePath() const;

    // Only interactive objects (sprites, clips, fields, pictures, the stage) become
    // pointer targets; a shape hit counts for its nearest interactive parent.
    virtual bool isInteractive() const { return true; }

    // Draws the object's own content (not children) in its own units. The renderer has
    // already applied transform, alpha, tint and mask.
    virtual void paintContent(QPainter& painter) const;

    // Dragging as in the original runtime: while dragged, every pointer move places the
    // object so that it keeps its offset to the pointer (or, with lockCenter, its origin
    // under the pointer), held inside `limits` (parent units) when given. Only one object
    // is dragged at a time; off the stage nothing happens.
    void startDrag(bool lockCenter = false, std::optional<QRectF> limits = std::nullopt);
    void stopDrag();

    // A tap made in code: dispatches a bubbling "click" MouseEvent with this object as the
    // target, at the centre of its bounds.
    void dispatchTap();

    EventDispatcher* eventParent() const override;

protected:
    std::shared_ptr<void> retainForDispatch() override;
    // An "enterFrame" listener makes the stage tick again.
    void listenerAdded(const std::string& type) override;

    // Called when the object joins and leaves the stage's tree (after the events).
    virtual void onStageChanged() {}

private:
    friend class Container;
    friend class Stage;
    void setParent(Container* p) { parent_ = p; }
    void notifyStage(bool added);

    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    std::optional<std::uint32_t> tint_;
    DisplayObjectPtr mask_;
    DisplayObject* maskOf_ = nullptr;
    Container* parent_ = nullptr;
    bool onStage_ = false;
};

// Children by index (0 at the back) and by name.
class Container : public DisplayObject {
public:
    Container() = default;
    ~Container() override;

    // Adds on top; a child that has a parent leaves it first. Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    // Index 0..numChildren(); out of range returns nullptr and changes nothing.
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Not a child: returns nullptr and changes nothing.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
    DisplayObjectPtr removeChild(DisplayObject* child);
    DisplayObjectPtr removeChildAt(int index);
    void removeChildren();
    DisplayObjectPtr getChildAt(int index) const;
    // The first child (from the back) with that name, else nullptr.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    template <typename T>
    std::shared_ptr<T> child(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(getChildByName(name));
    }
    // -1 when not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObjectPtr& child, int index);
    int numChildren() const { return static_cast<int>(children_.size()); }
    // True for the container itself and everything below it.
    bool contains(const DisplayObject* obj) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // False: the children are never targets themselves; a hit on them makes this
    // container the target.
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }

    QRectF contentBounds() const override;
    QPainterPath shapePath() const override;
    bool hitsLocal(QPointF local) const override;
    // Own content drawn below the children (none for a plain container), in own units.
    virtual QRectF ownBounds() const { return {}; }
    virtual bool hitsOwn(QPointF) const { return false; }

private:
    std::vector<DisplayObjectPtr> children_;
    bool mouseChildren_ = true;
};

class Graphics;

// A container with a drawing of its own below its children.
class Sprite : public Container {
public:
    Sprite();
    ~Sprite() override;
    Graphics& graphics() { return *graphics_; }
    const Graphics& graphics() const { return *graphics_; }

    void paintContent(QPainter& painter) const override;
    QPainterPath shapePath() const override;
    QRectF ownBounds() const override;
    bool hitsOwn(QPointF local) const override;

private:
    std::unique_ptr<Graphics> graphics_;
};

}  // namespace mivra
