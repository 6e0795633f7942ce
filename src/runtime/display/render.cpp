/*
 * Draws a display tree with a QPainter and keeps a window's frame current from it. paintTree goes
 * from parent to children with two maps, one from the parent's units to the device and one from
 * the stage to the device; masks need the second, as they are placed by their own stage transform.
 * StageView draws into a back image, compares it with the front one and swaps them, prompted by
 * the loop's after-task observer. fitRect sets the letterboxing, and deviceToStage undoes that
 * same fit for input.
 */
#include "runtime/display/render.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/display/art.h"
#include "runtime/display/stage.h"

namespace mivra::render {

namespace {
// The clip of a mask in the painter's current (device) coordinates.
QPainterPath maskPathOnDevice(const DisplayObject& mask, const QTransform& stageToDevice) {
    // Qt applies the left factor of a product first: mask units to stage, then stage to device.
    return (mask.transformToStage() * stageToDevice).map(mask.shapePath());
}

void paintTree(const DisplayObject& obj, QPainter& painter, const QTransform& parentToDevice,
               const QTransform& stageToDevice, double parentAlpha);

void paintChildren(const DisplayObject& obj, QPainter& painter, const QTransform& toDevice,
                   const QTransform& stageToDevice, double alpha) {
    if (const auto* c = dynamic_cast<const Container*>(&obj))
        for (const auto& child : c->children()) paintTree(*child, painter, toDevice, stageToDevice, alpha);
}

void paintTree(const DisplayObject& obj, QPainter& painter, const QTransform& parentToDevice,
               const QTransform& stageToDevice, double parentAlpha) {
    // A mask is not drawn as content; its shape only clips the object that uses it.
    if (!obj.visible() || obj.isMask()) return;
    const double alpha = parentAlpha * obj.alpha();
    if (alpha <= 0) return;
    const QTransform toDevice = obj.localTransform() * parentToDevice;

    painter.save();
    if (const auto& m = obj.mask()) {
        // The mask path is already in device coordinates, so the painter must have no transform
        // while it is set. Intersecting keeps the clips of ancestors, and the stage's own edge, in
        // force.
        painter.setTransform(QTransform());
        painter.setClipPath(maskPathOnDevice(*m, stageToDevice), Qt::IntersectClip);
    }

    if (const auto& tint = obj.colorTint()) {
        // A tint paints the object's drawing wholly in one colour: draw it into a layer
        // the size of its bounds on the device, then fill the covered pixels with the colour.
        QRect area = toDevice.mapRect(obj.contentBounds()).toAlignedRect().adjusted(-1, -1, 1, 1);
        // Cuts the layer to the device, so a very large object needs no more than a device-sized
        // image and one wholly outside is skipped.
        if (painter.device()) area &= QRect(0, 0, painter.device()->width(), painter.device()->height());
        if (!area.isEmpty()) {
            QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            {
                QPainter lp(&layer);
                lp.setRenderHints(painter.renderHints());
                QTransform shift;
                // Pixel (0, 0) of the layer stands for the top left of area. With area at (40,
                // 10), device point (45, 12) falls on layer pixel (5, 2). The stage map given to
                // the children gets the same shift, or masks below would clip in the wrong place.
                shift.translate(-area.x(), -area.y());
                lp.setTransform(toDevice * shift);
                obj.paintContent(lp);
                // Alpha starts again at 1 here, because the object's own alpha is applied once,
                // when the finished layer is drawn.
                paintChildren(obj, lp, toDevice * shift, stageToDevice * shift, 1.0);
                lp.setTransform(QTransform());
                // SourceIn keeps each pixel's coverage and replaces its colour, so antialiased
                // edges stay soft. Tints set further down the tree are covered by this one.
                lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
                lp.fillRect(layer.rect(), QColor(QRgb(0xFF000000u | *tint)));
            }
            painter.setTransform(QTransform());
            painter.setOpacity(alpha);
            painter.drawImage(area.topLeft(), layer);
        }
    } else {
        painter.setTransform(toDevice);
        // setOpacity replaces the painter's value rather than multiplying it, which is why the
        // product is carried down as an argument.
        painter.setOpacity(alpha);
        obj.paintContent(painter);
        paintChildren(obj, painter, toDevice, stageToDevice, alpha);
    }
    painter.restore();
}
}  // namespace

void paint(const DisplayObject& obj, QPainter& painter, const QTransform& toDevice) {
    // Masks are placed by their stage transform; find the stage-to-device map from obj's parent.
    QTransform parentToStage;
    if (const DisplayObject* p = obj.parent()) parentToStage = p->transformToStage();
    bool ok = false;
    // With no inverse (a parent scaled to 0, say) toDevice itself serves as the stage map.
    const QTransform stageToParent = parentToStage.inverted(&ok);
    const QTransform stageToDevice = ok ? stageToParent * toDevice : toDevice;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    paintTree(obj, painter, toDevice, stageToDevice, 1.0);
}

// The smaller of the two ratios decides. A device as high as the stage and twice as wide gives
// min(2, 1) = 1, with a bar of half a stage width on each side.
QRectF fitRect(QSizeF device) {
    if (device.isEmpty()) return {};
    const double scale = std::min(device.width() / Stage::kWidth, device.height() / Stage::kHeight);
    const double w = Stage::kWidth * scale, h = Stage::kHeight * scale;
    return QRectF((device.width() - w) / 2, (device.height() - h) / 2, w, h);
}

// Points on the bars are not clamped: they give stage coordinates below 0 or beyond the stage's
// size. An empty device gives (0, 0).
QPointF deviceToStage(QPointF p, QSizeF device) {
    const QRectF r = fitRect(device);
    if (r.isEmpty()) return {};
    const double scale = r.width() / Stage::kWidth;
    return QPointF((p.x() - r.x()) / scale, (p.y() - r.y()) / scale);
}

namespace {
// The stage letterboxed into img (which keeps its size).
void drawStage(const Stage& s, QImage& img, QColor letterbox) {
    img.fill(letterbox);
    const QRectF r = fitRect(QSizeF(img.size()));
    if (r.isEmpty()) return;
    QPainter painter(&img);
    painter.fillRect(r, QColor(QRgb(0xFF000000u | s.color())));
    // Keeps objects that reach past the stage's edge off the bars.
    painter.setClipRect(r);
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(r.width() / Stage::kWidth, r.height() / Stage::kHeight);
    paint(s, painter, t);
}
}  // namespace

QImage stage(const Stage& s, QSize size, QColor letterbox) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    drawStage(s, img, letterbox);
    return img;
}

QRect changedArea(const QImage& a, const QImage& b) {
    // Rows can only be compared byte by byte when size and format agree.
    if (a.size() != b.size() || a.format() != b.format()) return b.rect();
    const int h = b.height(), w = b.width();
    const auto rowBytes = static_cast<std::size_t>(b.bytesPerLine());
    auto rowDiffers = [&](int y) { return std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0; };
    int top = 0;
    while (top < h && !rowDiffers(top)) ++top;
    if (top == h) return {};
    int bottom = h - 1;
    while (bottom > top && !rowDiffers(bottom)) --bottom;
    // Columns: 32-bit pixels (the formats the view draws in).
    int left = w, right = -1;
    // Each row is scanned only outside the columns already known to differ, so the box can only
    // grow. If one row differs at column 4 and the next at 2 and 6, left goes 4, 2 and right goes
    // 4, 6.
    for (int y = top; y <= bottom; ++y) {
        const auto* pa = reinterpret_cast<const std::uint32_t*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const std::uint32_t*>(b.constScanLine(y));
        int x = 0;
        while (x < left && pa[x] == pb[x]) ++x;
        left = std::min(left, x);
        int xr = w - 1;
        while (xr > right && pa[xr] == pb[xr]) --xr;
        right = std::max(right, xr);
    }
    if (right < left) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

StageView::StageView(std::shared_ptr<const Stage> stage, Loop& loop) : stage_(std::move(stage)), loop_(loop) {
    loop_.setAfterTask([this](TaskId id) {
        // The redraw's own task reaches this observer too. Without the match on its id, each
        // redraw would schedule the next one for ever.
        if (pending_ != 0 && id == pending_) {
            pending_ = 0;  // the redraw itself changes nothing
            return;
        }
        changed();
    });
}

StageView::~StageView() {
    // The observer and the queued redraw both capture this, so neither may outlast the view.
    loop_.setAfterTask(nullptr);
    if (pending_) loop_.cancel(pending_);
}

void StageView::setSize(QSize size) {
    if (size == front_.size()) return;
    front_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    back_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // The new images start with undefined pixels, so comparing them would mean nothing.
    whole_ = true;
    changed();
}

void StageView::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown_) {
        whole_ = true;
        changed();
    }
}

// A redraw already pending will pick up the change. A change that cannot be drawn, because the
// view is hidden or has no size, is remembered in whole_ instead. At 25 frames a second the delay
// is 1000 / 25 = 40.
void StageView::changed() {
    if (pending_ || !shown_ || front_.isNull()) {
        if (!shown_ || front_.isNull()) whole_ = true;
        return;
    }
    // At most one redraw a frame interval: a burst of work shows as one frame.
    // pending_ stays set until the loop's observer has seen this task end.
    pending_ = loop_.schedule(1000.0 / stage_->frameRate(), [this] { redraw(); });
}

QRect StageView::redraw() {
    if (!shown_ || front_.isNull()) return {};
    drawStage(*stage_, back_, Qt::black);
    const QRect area = whole_ ? back_.rect() : changedArea(front_, back_);
    whole_ = false;
    // Swapped before onRedrawn runs, so image() already gives the new frame there. The old frame
    // in back_ is painted over in full next time.
    std::swap(front_, back_);
    if (area.isEmpty()) return area;
    ++repaints_;
    if (onRedrawn) onRedrawn(area);
    return area;
}

QImage object(const DisplayObject& obj, double scale) {
    const QRectF b = obj.bounds();
    // Rounded up so that a partly covered last row or column is kept, and at least 1 so that an
    // empty object still gives a valid image.
    const QSize size(std::max(1, static_cast<int>(std::ceil(b.width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(b.height() * scale))));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    QTransform stageToImage;
    // The translation, added last, acts first: with bounds starting at x = 10 and scale 2, stage x
    // = 15 lands on (15 - 10) * 2 = 10.
    stageToImage.scale(scale, scale);
    stageToImage.translate(-b.x(), -b.y());
    QTransform parentToStage;
    if (const DisplayObject* p = obj.parent()) parentToStage = p->transformToStage();
    paint(obj, painter, parentToStage * stageToImage);
    return img;
}

int standingOut(const QImage& picture, const QImage& ground) {
    if (picture.size() != ground.size()) return picture.width() * picture.height();
    // This format is not premultiplied, so the lambda below scales by alpha exactly once: red 200
    // at alpha 128 counts as 200 * 128 / 255 = 100.
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage b = ground.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x]) continue;
            // Transparent pixels count as what lies under them: nothing, black.
            auto opaque = [](QRgb c) {
                const int al = qAlpha(c);
                return static_cast<std::uint32_t>(qRed(c) * al / 255) << 16 |
                       static_cast<std::uint32_t>(qGreen(c) * al / 255) << 8 |
                       static_cast<std::uint32_t>(qBlue(c) * al / 255);
            };
            const std::uint32_t ca = opaque(pa[x]), cb = opaque(pb[x]);
            int apart = 0;
            for (int shift : {16, 8, 0})
                apart = std::max(apart, std::abs(static_cast<int>((ca >> shift) & 0xFF) -
                                                 static_cast<int>((cb >> shift) & 0xFF)));
            // Either test is enough: two hues of similar brightness can have a low contrast ratio
            // and still be far apart in one channel.
            if (apart >= 48 || art::contrastRatio(ca, cb) >= 1.5) ++count;
        }
    }
    return count;
}

}  // namespace mivra::render
