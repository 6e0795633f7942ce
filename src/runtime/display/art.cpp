/*
 * Draws cards, buttons and line icons as Graphics commands and works out the sizes and colours
 * that go with them. Buttons are built from the two card helpers; line icons set a stroke, lay a
 * path and end the stroke with a bare lineStyle call. That reset matters because the line style
 * lives in the Graphics object and would otherwise carry over to the caller's next shape. Corner
 * radii are true radii here and are doubled for drawRoundRect.
 */
#include "runtime/display/art.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

#include "runtime/display/graphics.h"

namespace mivra::art {

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    auto luminance = [](std::uint32_t rgb) {
        auto channel = [](std::uint32_t c) {
            const double v = c / 255.0;
            // Undoes the sRGB curve, which is a straight line near black and a power above it;
            // luminance has to be summed from linear channel values.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) +
               0.0722 * channel(rgb & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    // The order of the colours does not matter. Black and white give (1 + 0.05) / (0 + 0.05) = 21,
    // and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double legibleSize(double size) { return std::max(size, kMinTextSize); }

TextFormat textFormat(const std::string& font, double size, std::uint32_t color, TextFormat::Align align) {
    return TextFormat(font, size, color, align);
}

std::shared_ptr<TextField> label(const std::string& text, const TextFormat& format, QRectF box, bool multiline) {
    auto field = std::make_shared<TextField>();
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setMultiline(multiline);
    field->setWordWrap(multiline);
    field->setDefaultTextFormat(format);
    field->setTextFormat(format);
    field->setFieldSize(box.width(), box.height());
    field->setPosition(box.x(), box.y());
    field->setText(text);
    return field;
}

void card(Graphics& g, QRectF r, std::uint32_t fill, double radius) {
    g.beginFill(fill);
    g.drawRoundRect(r.x(), r.y(), r.width(), r.height(), 2 * radius);
    g.endFill();
}

void outlinedCard(Graphics& g, QRectF r, std::uint32_t fill, std::uint32_t outline, double width, double radius) {
    // The stroke is centred on the path: inset by half its width so it stays inside r.
    const double h = width / 2;
    const QRectF in = r.adjusted(h, h, -h, -h);
    g.lineStyle(width, outline);
    g.beginFill(fill);
    // The path's radius shrinks with the inset so that the stroke's outer edge keeps the requested
    // corner. With width 2 and radius 12, h is 1 and the path's radius 11, passed as 22. The floor
    // of 0 covers an outline wider than twice the radius.
    g.drawRoundRect(in.x(), in.y(), in.width(), in.height(), 2 * std::max(0.0, radius - h));
    g.endFill();
    g.lineStyle();
}

void dialogShadow(Graphics& g, QRectF r, double radius) {
    // Three faint layers, each a little larger and lower: a soft edge without blur.
    static constexpr double kSpread[] = {10, 6, 3};
    static constexpr double kAlpha[] = {0.04, 0.06, 0.08};
    for (int i = 0; i < 3; ++i) {
        const double s = kSpread[i];
        // Each layer grows by s on all sides and then moves down 4. For s = 10 it reaches 6 above
        // r and 14 below; for s = 3 its top lies 1 inside r and its bottom 7 below. Where all
        // three overlap, their alphas build up to about 0.17.
        const QRectF l = r.adjusted(-s, -s + 4, s, s + 4);
        g.beginFill(kText, kAlpha[i]);
        g.drawRoundRect(l.x(), l.y(), l.width(), l.height(), 2 * (radius + s));
        g.endFill();
    }
}

void divider(Graphics& g, double x, double y, double width) {
    // A filled rectangle rather than a stroke, so y is the line's top edge and not its middle.
    g.beginFill(kDivider);
    g.drawRect(x, y, width, kDividerWidth);
    g.endFill();
}

void hitArea(Graphics& g, QRectF r) {
    g.beginFill(kSurface, 0.0);
    g.drawRect(r.x(), r.y(), r.width(), r.height());
    g.endFill();
}

QRectF touchRect(QRectF r) {
    // Half of what is missing goes to each side, and a side that is long enough adds 0. A 40 x 80
    // rectangle gets dw = 12 and dh = 0 and becomes 64 x 80.
    const double dw = std::max(0.0, kTouchTarget - r.width()) / 2;
    const double dh = std::max(0.0, kTouchTarget - r.height()) / 2;
    return r.adjusted(-dw, -dh, dw, dh);
}

std::uint32_t buttonLabelColor(ButtonStyle style, bool enabled) {
    if (!enabled) return kTextSecondary;
    return style == ButtonStyle::Secondary ? kPrimary : kOnPrimary;
}

void roundButton(Graphics& g, QRectF r, ButtonStyle style, bool enabled, bool pressed) {
    // A disabled button looks the same in every style and ignores pressed. buttonLabelColor tests
    // enabled first as well, so the two must change together.
    if (!enabled) {
        outlinedCard(g, r, kBackground, kDivider, kOutlineWidth);
        return;
    }
    // The label colour does not depend on pressed, so each pressed fill has to suit the same label
    // as the normal one: white on Primary and Danger, kPrimary on Secondary.
    switch (style) {
    case ButtonStyle::Primary:
        card(g, r, pressed ? kText : kPrimary);
        break;
    case ButtonStyle::Danger:
        card(g, r, pressed ? kText : kStop);
        break;
    case ButtonStyle::Secondary:
        outlinedCard(g, r, pressed ? kPrimaryLight : kSurface, kPrimary, kOutlineWidth);
        break;
    }
}

// Leaves the stroke on: the caller draws its path and then calls lineStyle() to end it.
void iconStroke(Graphics& g, std::uint32_t color, double width) { g.lineStyle(width, color); }

void iconLine(Graphics& g, double x1, double y1, double x2, double y2, std::uint32_t color) {
    iconStroke(g, color);
    g.moveTo(x1, y1);
    g.lineTo(x2, y2);
    g.lineStyle();
}

void iconCircle(Graphics& g, double cx, double cy, double radius, std::uint32_t color) {
    iconStroke(g, color);
    g.drawCircle(cx, cy, radius);
    g.lineStyle();
}

void chevron(Graphics& g, double cx, double cy, double size, Direction dir, std::uint32_t color) {
    // The chevron's arms span `size` across and size / 2 along its direction.
    const double a = size / 2, b = size / 4;
    iconStroke(g, color);
    // The middle point is the tip. For size 20, a is 10 and b is 5, so Right runs from (cx - 5, cy
    // - 10) to the tip (cx + 5, cy) and back to (cx - 5, cy + 10).
    switch (dir) {
    case Direction::Up:
        g.moveTo(cx - a, cy + b);
        g.lineTo(cx, cy - b);
        g.lineTo(cx + a, cy + b);
        break;
    case Direction::Down:
        g.moveTo(cx - a, cy - b);
        g.lineTo(cx, cy + b);
        g.lineTo(cx + a, cy - b);
        break;
    case Direction::Left:
        g.moveTo(cx + b, cy - a);
        g.lineTo(cx - b, cy);
        g.lineTo(cx + b, cy + a);
        break;
    case Direction::Right:
        g.moveTo(cx - b, cy - a);
        g.lineTo(cx + b, cy);
        g.lineTo(cx - b, cy + a);
        break;
    }
    g.lineStyle();
}

void cross(Graphics& g, double cx, double cy, double size, std::uint32_t color) {
    const double a = size / 2;
    iconStroke(g, color);
    g.moveTo(cx - a, cy - a);
    g.lineTo(cx + a, cy + a);
    g.moveTo(cx + a, cy - a);
    g.lineTo(cx - a, cy + a);
    g.lineStyle();
}

void plus(Graphics& g, double cx, double cy, double size, std::uint32_t color) {
    const double a = size / 2;
    iconStroke(g, color);
    g.moveTo(cx - a, cy);
    g.lineTo(cx + a, cy);
    g.moveTo(cx, cy - a);
    g.lineTo(cx, cy + a);
    g.lineStyle();
}

void minus(Graphics& g, double cx, double cy, double size, std::uint32_t color) {
    iconLine(g, cx - size / 2, cy, cx + size / 2, cy, color);
}

void arc(Graphics& g, double cx, double cy, double radius, double fromDeg, double toDeg, std::uint32_t color,
         double width) {
    if (toDeg == fromDeg) return;
    // Clock angles: 0 at the top, growing clockwise (y grows downward on the stage).
    auto point = [&](double deg, double r) {
        const double rad = qDegreesToRadians(deg);
        return QPointF(cx + r * std::sin(rad), cy - r * std::cos(rad));
    };
    // Rounding up keeps each piece within 45 degrees: a sweep of 100 gives 3 pieces of about 33.3.
    // When toDeg is below fromDeg the step is negative and the arc runs anticlockwise.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(toDeg - fromDeg) / 45.0)));
    const double step = (toDeg - fromDeg) / pieces;
    // The control point of a quadratic piece lies on the bisector, at r / cos(half step).
    const double controlRadius = radius / std::cos(qDegreesToRadians(step / 2));
    g.lineStyle(width, color);
    const QPointF start = point(fromDeg, radius);
    g.moveTo(start.x(), start.y());
    for (int i = 0; i < pieces; ++i) {
        const double a = fromDeg + i * step;
        // Placed there, the control point lies where the circle's tangents at both ends of the
        // piece meet, so neighbouring pieces join without a kink. For radius 100 and a 45 degree
        // step it is about 108.2 from the centre.
        const QPointF c = point(a + step / 2, controlRadius);
        const QPointF e = point(a + step, radius);
        g.curveTo(c.x(), c.y(), e.x(), e.y());
    }
    g.lineStyle();
}

void iconRoundRect(Graphics& g, QRectF r, double radius, std::uint32_t color) {
    iconStroke(g, color);
    g.drawRoundRect(r.x(), r.y(), r.width(), r.height(), 2 * radius);
    g.lineStyle();
}

void checkMark(Graphics& g, double cx, double cy, double size, std::uint32_t color) {
    const double a = size / 2;
    iconStroke(g, color);
    // For size 24, a is 12: the stroke goes from (cx - 12, cy) down to (cx - 4, cy + 8) and up to
    // (cx + 12, cy - 8).
    g.moveTo(cx - a, cy);
    g.lineTo(cx - a / 3, cy + a * 2 / 3);
    g.lineTo(cx + a, cy - a * 2 / 3);
    g.lineStyle();
}

void disc(Graphics& g, double cx, double cy, double radius, std::uint32_t color) {
    g.beginFill(color);
    g.drawCircle(cx, cy, radius);
    g.endFill();
}

}  // namespace mivra::art
