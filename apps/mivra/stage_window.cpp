#include "stage_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

#include "platform/lifecycle.h"
#include "runtime/catch_point.h"
#include "runtime/display/display_events.h"
#include "runtime/display/render.h"

namespace mivra {

StageWindow::StageWindow(std::shared_ptr<Stage> stage, Loop& loop) : stage_(stage), view_(stage, loop) {
    setTitle("Mivra");
    // Portrait, 0.9 of the stage's size by default: fits a laptop screen.
    resize(static_cast<int>(Stage::kWidth * 0.9), static_cast<int>(Stage::kHeight * 0.9));
    setMinimumSize(QSize(120, 200));
    view_.setShown(false);
    view_.onRedrawn = [this](const QRect& area) {
        if (painting_) return;  // the paint under way shows it
        // Device pixels to window units, rounded outwards.
        const qreal dpr = devicePixelRatio();
        update(QRectF(area.x() / dpr, area.y() / dpr, area.width() / dpr, area.height() / dpr)
                   .toAlignedRect()
                   .adjusted(-1, -1, 1, 1));
    };
}

QPointF StageWindow::toStage(QPointF p) const { return render::deviceToStage(p, QSizeF(size())); }

QSize StageWindow::devicePixels() const { return (QSizeF(size()) * devicePixelRatio()).toSize(); }

void StageWindow::exposeEvent(QExposeEvent* e) {
    view_.setShown(isExposed());
    QRasterWindow::exposeEvent(e);
}

void StageWindow::resizeEvent(QResizeEvent* e) {
    view_.setSize(devicePixels());
    QRasterWindow::resizeEvent(e);
}

void StageWindow::paintEvent(QPaintEvent* e) {
    // The first paint, a new size or a return from hiding: the frame is drawn whole now.
    view_.setSize(devicePixels());
    view_.setShown(true);
    if (view_.wholeDue()) {
        painting_ = true;
        view_.redraw();
        painting_ = false;
    }
    QPainter painter(this);
    const qreal dpr = devicePixelRatio();
    const QRectF target = e->rect();
    const QRectF source(target.x() * dpr, target.y() * dpr, target.width() * dpr, target.height() * dpr);
    painter.drawImage(target, view_.image(), source);
    if (onFirstFrame) {
        auto first = std::move(onFirstFrame);
        onFirstFrame = nullptr;
        first();
    }
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || pressed_) return;
    pressed_ = true;
    const QPointF p = toStage(e->position());
    stage_->pointerDown(p.x(), p.y());
    view_.changed();
}

void StageWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = toStage(e->position());
    stage_->pointerMove(p.x(), p.y());
    view_.changed();
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const QPointF p = toStage(e->position());
    stage_->pointerUp(p.x(), p.y());
    view_.changed();
}

namespace {
// The original runtime's key code for a Qt key: the back key for Escape and Back,
// ASCII for the rest where there is one.
int runtimeKeyCode(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back: return KeyboardEvent::BACK;
    case Qt::Key_Menu: return KeyboardEvent::MENU;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyboardEvent::ENTER;
    case Qt::Key_Backspace: return KeyboardEvent::BACKSPACE;
    default: return e.key() < 0x80 ? e.key() : 0;
    }
}
}  // namespace

void StageWindow::keyPressEvent(QKeyEvent* e) {
    const int charCode = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    const int keyCode = runtimeKeyCode(*e);
    if (stage_->keyDown(keyCode, charCode)) {
        // The back key that nobody kept for itself leaves the app, as on the phone.
        if (keyCode == KeyboardEvent::BACK) platform::Lifecycle::instance().backKeyDefault();
        else if (e->key() == Qt::Key_Backspace) stage_->keyBackspace();
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) stage_->keyText("\n");
        else if (!e->text().isEmpty() && e->text().at(0).isPrint()) stage_->keyText(e->text().toStdString());
    }
    view_.changed();
}

void StageWindow::keyReleaseEvent(QKeyEvent* e) {
    const int charCode = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    stage_->keyUp(runtimeKeyCode(*e), charCode);
    view_.changed();
}

bool StageWindow::event(QEvent* e) {
    // Every handler of the window runs from here: an exception out of one ends at the catch point.
    bool handled = false;
    uncaught::guard("window event", [&] { handled = handleEvent(e); });
    return handled;
}

bool StageWindow::handleEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // One finger drives the pointer, as on the phone; others are ignored.
        auto* te = static_cast<QTouchEvent*>(e);
        if (e->type() == QEvent::TouchCancel) {
            // The system took the touch (its points may not be listed): the press ends, no tap.
            if (touchId_ >= 0) stage_->pointerCancel();
            touchId_ = -1;
        } else {
            for (const auto& pt : te->points()) {
                const QPointF p = toStage(pt.position());
                if (touchId_ < 0 && pt.state() == QEventPoint::Pressed) {
                    touchId_ = pt.id();
                    stage_->pointerDown(p.x(), p.y());
                } else if (pt.id() == touchId_ && pt.state() == QEventPoint::Updated) {
                    stage_->pointerMove(p.x(), p.y());
                } else if (pt.id() == touchId_ && pt.state() == QEventPoint::Released) {
                    touchId_ = -1;
                    stage_->pointerUp(p.x(), p.y());
                }
            }
        }
        e->accept();  // no mouse events made up from the touch
        view_.changed();
        return true;
    }
    default:
        return QRasterWindow::event(e);
    }
}

}  // namespace mivra
