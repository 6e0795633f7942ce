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

StageWindow::StageWindow(std::shared_ptr<Stage> stage) : stage_(std::move(stage)) {
    setTitle("Mivra");
    // Portrait, 0.9 of the stage's size by default: fits a laptop screen.
    resize(static_cast<int>(Stage::kWidth * 0.9), static_cast<int>(Stage::kHeight * 0.9));
    setMinimumSize(QSize(120, 200));
}

QPointF StageWindow::toStage(QPointF p) const { return render::deviceToStage(p, QSizeF(size())); }

void StageWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    const QRectF r = render::fitRect(QSizeF(size()));
    painter.fillRect(r, QColor(QRgb(0xFF000000u | stage_->color())));
    painter.setClipRect(r);
    QTransform t;
    t.translate(r.x(), r.y());
    t.scale(r.width() / Stage::kWidth, r.height() / Stage::kHeight);
    render::paint(*stage_, painter, t);
}

void StageWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || pressed_) return;
    pressed_ = true;
    const QPointF p = toStage(e->position());
    stage_->pointerDown(p.x(), p.y());
    update();
}

void StageWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = toStage(e->position());
    stage_->pointerMove(p.x(), p.y());
}

void StageWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const QPointF p = toStage(e->position());
    stage_->pointerUp(p.x(), p.y());
    update();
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
    update();
}

void StageWindow::keyReleaseEvent(QKeyEvent* e) {
    const int charCode = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
    stage_->keyUp(runtimeKeyCode(*e), charCode);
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
        update();
        return true;
    }
    default:
        return QRasterWindow::event(e);
    }
}

}  // namespace mivra
