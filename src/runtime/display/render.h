#pragma once
// Drawing the display tree with QPainter. Rendering only reads the tree.
//
// Transforms, alpha (multiplied down the tree), colour tint, masks (clip drawing)
// and visibility are applied here; objects draw their own content through
// DisplayObject::paintContent in their own units.

#include <QColor>
#include <QImage>
#include <QSize>

#include "runtime/display/display_object.h"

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

}  // namespace render
}  // namespace mivra
