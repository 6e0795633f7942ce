/*
 * Records drawing calls as a list of commands and turns them into geometry when it is asked for.
 * The recording methods call changed() and then append to commands_ or clear it. build() replays
 * the list with a pen, one open fill and one open line, and built() keeps the resulting pieces
 * together with their areas and bounds. Bounds, hit tests, the mask shape and painting all read
 * that one result.
 */
#include "runtime/display/graphics.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <optional>

namespace mivra {

namespace {
QColor rgba(std::uint32_t rgb, double alpha) {
    QColor c(QRgb(0xFF000000u | (rgb & 0xFFFFFFu)));
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// One filled area or one stroked line, as the commands build them.
struct Piece {
    QPainterPath path;
    bool filled = false;
    QColor color;
    double thickness = 0;  // lines
};

// Walks the command list the way the original runtime draws it.
std::vector<Piece> build(const std::vector<GraphicsCommand>& commands) {
    std::vector<Piece> out;
    bool fillOn = false;
    QColor fillColor;
    QPainterPath fill;
    // With the odd-even rule, a circle drawn inside a rectangle of the same fill cuts a hole in
    // it.
    fill.setFillRule(Qt::OddEvenFill);
    bool lineOn = false;
    QColor lineColor;
    double lineThickness = 0;
    QPainterPath line;
    QPointF pen(0, 0);

    auto flushLine = [&] {
        // The path grows even while no line style is set; the lineOn test drops what was gathered
        // then. A path holding only a moveTo counts as empty.
        if (lineOn && !line.isEmpty()) out.push_back({line, false, lineColor, lineThickness});
        line = QPainterPath();
        // The next path starts at the pen, so a lineTo after a style change joins on where the
        // last one ended.
        line.moveTo(pen);
    };
    auto flushFill = [&] {
        if (fillOn && !fill.isEmpty()) {
            fill.closeSubpath();
            out.push_back({fill, true, fillColor, 0});
        }
        fill = QPainterPath();
        // A new QPainterPath has the winding rule, so odd-even must be set again.
        fill.setFillRule(Qt::OddEvenFill);
    };
    auto addClosed = [&](const QPainterPath& shape) {
        if (fillOn) {
            fill.closeSubpath();
            fill.addPath(shape);
        }
        if (lineOn) line.addPath(shape);
    };
    line.moveTo(pen);

    for (const auto& c : commands) {
        const auto& a = c.args;
        switch (c.kind) {
        case GraphicsCommand::Kind::BeginFill:
            // Lines drawn so far go below the new fill's area, as the runtime layers them.
            flushFill();
            fillOn = true;
            fillColor = rgba(c.color, c.alpha);
            fill.moveTo(pen);
            break;
        case GraphicsCommand::Kind::EndFill:
            flushFill();
            fillOn = false;
            break;
        case GraphicsCommand::Kind::LineStyle:
            // Must come before the new style is stored, or the earlier segments would take its
            // colour and thickness.
            flushLine();
            // A negative thickness turns lines off; 0 keeps them on as a hairline.
            lineOn = a[0] >= 0;
            lineThickness = a[0];
            lineColor = rgba(c.color, c.alpha);
            break;
        case GraphicsCommand::Kind::MoveTo:
            pen = {a[0], a[1]};
            fill.moveTo(pen);
            line.moveTo(pen);
            break;
        case GraphicsCommand::Kind::LineTo:
            pen = {a[0], a[1]};
            fill.lineTo(pen);
            line.lineTo(pen);
            break;
        case GraphicsCommand::Kind::CurveTo:
            // The first two arguments are the control point and the last two the end point, where
            // the pen comes to rest.
            pen = {a[2], a[3]};
            fill.quadTo(QPointF(a[0], a[1]), pen);
            line.quadTo(QPointF(a[0], a[1]), pen);
            break;
        case GraphicsCommand::Kind::DrawRect: {
            QPainterPath p;
            p.addRect(a[0], a[1], a[2], a[3]);
            addClosed(p);
            break;
        }
        case GraphicsCommand::Kind::DrawRoundRect: {
            QPainterPath p;
            // The last two arguments are the full width and height of the corner ellipse, so they
            // are halved, then held to half the side: a 100 by 20 box with 40 and 40 gets rx 20
            // and ry 10.
            const double rx = std::min(a[4] / 2, a[2] / 2), ry = std::min(a[5] / 2, a[3] / 2);
            p.addRoundedRect(a[0], a[1], a[2], a[3], rx, ry);
            addClosed(p);
            break;
        }
        case GraphicsCommand::Kind::DrawCircle: {
            QPainterPath p;
            // This form takes a centre and two radii, while the ellipse below is given by the
            // corner and size of its box.
            p.addEllipse(QPointF(a[0], a[1]), a[2], a[2]);
            addClosed(p);
            break;
        }
        case GraphicsCommand::Kind::DrawEllipse: {
            QPainterPath p;
            p.addEllipse(a[0], a[1], a[2], a[3]);
            addClosed(p);
            break;
        }
        }
    }
    // Finishes a fill or line that the commands left open, so a missing endFill loses nothing.
    flushFill();
    flushLine();
    // Fills first, lines over them: the runtime draws a shape's outline on its fill.
    std::stable_partition(out.begin(), out.end(), [](const Piece& p) { return p.filled; });
    return out;
}

QPainterPath stroked(const Piece& p) {
    QPainterPathStroker s;
    // A line thinner than 1 still gets an area 1 wide, so a hairline can be hit. Cap and join
    // match the pen in paint().
    s.setWidth(std::max(p.thickness, 1.0));
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(p.path);
}
}  // namespace

void Graphics::beginFill(std::uint32_t color, double alpha) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::BeginFill, {}, color & 0xFFFFFFu, alpha});
}
void Graphics::endFill() { changed(); commands_.push_back({GraphicsCommand::Kind::EndFill, {}}); }
void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::LineStyle, {thickness}, color & 0xFFFFFFu, alpha});
}
void Graphics::moveTo(double x, double y) { changed(); commands_.push_back({GraphicsCommand::Kind::MoveTo, {x, y}}); }
void Graphics::lineTo(double x, double y) { changed(); commands_.push_back({GraphicsCommand::Kind::LineTo, {x, y}}); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::CurveTo, {cx, cy, ax, ay}});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::DrawRect, {x, y, w, h}});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    changed();
    // A negative eh stands for ew, which makes the corner ellipse a circle.
    commands_.push_back({GraphicsCommand::Kind::DrawRoundRect, {x, y, w, h, ew, eh < 0 ? ew : eh}});
}
void Graphics::drawCircle(double x, double y, double r) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::DrawCircle, {x, y, r}});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    changed();
    commands_.push_back({GraphicsCommand::Kind::DrawEllipse, {x, y, w, h}});
}
void Graphics::clear() { changed(); commands_.clear(); }

// Everything derived from one state of commands_; areas runs parallel to pieces.
struct Graphics::Built {
    std::vector<Piece> pieces;
    std::vector<QPainterPath> areas;  // per piece: the fill, or the widened line
    QRectF bounds;
    // Mutable because shapePath() fills it in through the const reference that built() returns.
    mutable std::optional<QPainterPath> shape;  // the union, made when a mask asks for it
};

const Graphics::Built& Graphics::built() const {
    if (!built_) {
        auto b = std::make_shared<Built>();
        b->pieces = build(commands_);
        for (const auto& p : b->pieces) {
            b->areas.push_back(p.filled ? p.path : stroked(p));
            const QRectF r = b->areas.back().boundingRect();
            // A line's bounds include its thickness: one 10 thick from (0, 0) to (100, 0) reaches
            // from -5 to 105 in x with its round caps.
            if (!r.isNull()) b->bounds = b->bounds.isNull() ? r : b->bounds.united(r);
        }
        built_ = std::move(b);
    }
    return *built_;
}

QRectF Graphics::bounds() const { return built().bounds; }

QPainterPath Graphics::shapePath() const {
    const Built& b = built();
    if (!b.shape) {
        QPainterPath all;
        for (const auto& area : b.areas) all = all.united(area);
        b.shape = std::move(all);
    }
    return *b.shape;
}

bool Graphics::hits(QPointF pt) const {
    // Colour and alpha play no part, so a fill at alpha 0 is still hit.
    for (const auto& area : built().areas)
        if (area.contains(pt)) return true;
    return false;
}

void Graphics::paint(QPainter& painter) const {
    for (const auto& p : built().pieces) {
        if (p.filled) {
            painter.fillPath(p.path, p.color);
        } else {
            QPen pen(p.color);
            pen.setWidthF(p.thickness);  // 0: a hairline
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(p.path, pen);
        }
    }
}

}  // namespace mivra
