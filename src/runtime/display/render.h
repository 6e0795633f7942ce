#pragma once
// Drawing the display tree with QPainter. Rendering only reads the tree.
//
// Transforms, alpha (multiplied down the tree), colour tint, masks (clip drawing)
// and visibility are applied here; objects draw their own content through
// DisplayObject::paintContent in their own units.

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "runtime/display/display_object.h"
#include "runtime/loop.h"

class QPainter;

namespace mivra {

class Stage;

namespace render {

// Paints obj and its children with `toDevice` mapping obj's parent's units to the device.
void paint(const DisplayObject& obj, QPainter& painter, const QTransform& toDevice);

// The whole stage scaled to `size` (aspect kept, letterboxed in `letterbox`).
QImage stage(const Stage& stage, QSize size = QSize(480, 800), QColor letterbox = Qt::black);

// One object as it stands on the stage (its stage transform), cut to its stage bounds,
// at `scale` device pixels per unit, on a transparent background.
QImage object(const DisplayObject& obj, double scale = 1.0);

// How many pixels of `picture` stand out from the same pixels of `ground` (two pictures
// of one size): a contrast of at least 1.5 : 1, or a channel apart by 48 or more. A
// picture of a symbol against one of its backdrop alone tells whether the symbol shows.
int standingOut(const QImage& picture, const QImage& ground);

// The rectangle of the stage inside a device of `device` size: scaled to fit, centred.
QRectF fitRect(QSizeF device);
// Device point to stage point for that fit.
QPointF deviceToStage(QPointF devicePoint, QSizeF device);

// The rectangle where two images of one size and format differ; empty when they do not
// (or when their sizes differ: then the whole of `b`).
QRect changedArea(const QImage& a, const QImage& b);

// What a window shows of a stage: the frame kept as an image at the window's size,
// drawn again at most once a frame interval and only after something ran on the loop
// (any task: a frame tick, a timer, a device answer) or the window reported input with
// changed(). Each redraw is compared with the frame before, and onRedrawn gets the area
// that differs, so the window repaints that area only, and nothing while nothing moves.
// While hidden nothing is drawn; shown again, the whole frame is.
//
// It watches the loop through Loop::setAfterTask (the loop's one observer) for its life.
class StageView {
public:
    StageView(std::shared_ptr<const Stage> stage, Loop& loop);
    ~StageView();
    StageView(const StageView&) = delete;
    StageView& operator=(const StageView&) = delete;

    // The device size in pixels; a new size draws the whole frame at the next redraw.
    void setSize(QSize size);
    QSize size() const { return front_.size(); }
    void setShown(bool shown);
    bool shown() const { return shown_; }
    // Something may have changed outside the loop's tasks: redraw within a frame.
    void changed();
    // Draws now; returns the area that changed (empty: nothing), as onRedrawn gets it.
    QRect redraw();
    bool redrawPending() const { return pending_ != 0; }
    // The next redraw draws the whole frame (first, after a new size, after hiding).
    bool wholeDue() const { return whole_; }

    const QImage& image() const { return front_; }
    // Redraws that changed something.
    int repaints() const { return repaints_; }

    std::function<void(const QRect&)> onRedrawn;

private:
    std::shared_ptr<const Stage> stage_;
    Loop& loop_;
    QImage front_, back_;
    bool shown_ = true;
    bool whole_ = true;  // the next redraw reports the whole frame
    TaskId pending_ = 0;
    int repaints_ = 0;
};

}  // namespace render
}  // namespace mivra
