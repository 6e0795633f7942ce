#pragma once
// Vector drawing: a retained list of commands that a Shape or Sprite draws, and the
// Shape itself.
//
// The commands follow the original runtime: a fill opened by beginFill covers every
// path drawn until endFill (or the next beginFill, or clear); lines are drawn with the
// line style set last, always with round caps and joins. Fills use the even-odd rule,
// so a rectangle drawn inside another under the same fill punches a hole.
// Tests read commands() to check what a symbol drew.

#include <QPainterPath>
#include <QRectF>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/display_object.h"

class QPainter;

namespace mivra {

struct GraphicsCommand {
    enum class Kind {
        BeginFill,      // color, alpha
        EndFill,
        LineStyle,      // thickness (0: hairline, < 0: no line), color, alpha
        MoveTo,         // x, y
        LineTo,         // x, y
        CurveTo,        // control x, y, anchor x, y (quadratic)
        DrawRect,       // x, y, w, h
        DrawRoundRect,  // x, y, w, h, ellipse width, ellipse height
        DrawCircle,     // centre x, y, radius
        DrawEllipse,    // x, y, w, h
    };
    Kind kind;
    std::vector<double> args;
    std::uint32_t color = 0;  // 24-bit RGB for BeginFill and LineStyle
    double alpha = 1;         // for BeginFill and LineStyle

    bool operator==(const GraphicsCommand&) const = default;
};

class Graphics {
public:
    void beginFill(std::uint32_t color, double alpha = 1.0);
    void endFill();
    // thickness < 0 switches lines off (the start state).
    void lineStyle(double thickness = -1, std::uint32_t color = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double w, double h);
    // As in the original runtime the corner is given as the ellipse's width and height
    // (a diameter): a corner of radius 12 is drawRoundRect(x, y, w, h, 24).
    // ellipseHeight < 0 takes the width.
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);
    // Drops every command and the fill and line state.
    void clear();

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    // Bounds of what the commands draw (lines widened by half their thickness).
    QRectF bounds() const;
    // The filled areas and the stroked lines as one area, in the drawing's units.
    QPainterPath shapePath() const;
    bool hits(QPointF p) const;
    void paint(QPainter& painter) const;

private:
    // The paths the commands make, built on first use after a change.
    struct Built;
    const Built& built() const;
    void changed() { built_.reset(); }

    std::vector<GraphicsCommand> commands_;
    mutable std::shared_ptr<const Built> built_;
};

// A drawing and nothing else. Not a pointer target itself: a hit on it counts for
// its parent.
class Shape : public DisplayObject {
public:
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    QRectF contentBounds() const override { return graphics_.bounds(); }
    bool hitsLocal(QPointF local) const override { return graphics_.hits(local); }
    QPainterPath shapePath() const override { return graphics_.shapePath(); }
    bool isInteractive() const override { return false; }
    void paintContent(QPainter& painter) const override { graphics_.paint(painter); }

private:
    Graphics graphics_;
};

}  // namespace mivra
