#pragma once
// The app's window: shows the stage scaled to fit (portrait, letterboxed) and turns
// mouse and touch input into stage pointer input and keys into text for the focused
// input field. The stage's picture is kept by a StageView: the window repaints only the
// area a redraw changed, and draws nothing while it is not exposed.

#include <QRasterWindow>
#include <functional>
#include <memory>

#include "runtime/display/render.h"
#include "runtime/display/stage.h"

namespace mivra {

class StageWindow : public QRasterWindow {
public:
    StageWindow(std::shared_ptr<Stage> stage, Loop& loop);

    // Called once, after the first frame was put on the screen.
    std::function<void()> onFirstFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool handleEvent(QEvent* event);
    QPointF toStage(QPointF windowPoint) const;
    QSize devicePixels() const;

    std::shared_ptr<Stage> stage_;
    render::StageView view_;
    bool painting_ = false;
    bool pressed_ = false;
    int touchId_ = -1;  // the one touch point that drives the pointer
};

}  // namespace mivra
