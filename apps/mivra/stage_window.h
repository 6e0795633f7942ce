#pragma once
// The app's window: shows the stage scaled to fit (portrait, letterboxed) and turns
// mouse and touch input into stage pointer input and keys into text for the focused
// input field.

#include <QRasterWindow>
#include <memory>

#include "runtime/display/stage.h"

namespace mivra {

class StageWindow : public QRasterWindow {
public:
    explicit StageWindow(std::shared_ptr<Stage> stage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool handleEvent(QEvent* event);
    QPointF toStage(QPointF windowPoint) const;

    std::shared_ptr<Stage> stage_;
    bool pressed_ = false;
    int touchId_ = -1;  // the one touch point that drives the pointer
};

}  // namespace mivra
