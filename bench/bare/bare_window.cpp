// The baseline of the app's whole-process figures: a bare Qt program with one window that
// draws one frame (a fill and a line of text, so that fonts load), then idles.
// --quit-after-first-frame quits once that frame is drawn; --seconds N quits after N seconds.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {
class Window : public QRasterWindow {
public:
    bool quitAfterFirstFrame = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(QPoint(0, 0), size()), QColor(0xF4, 0xF7, 0xF8));
        QFont f("DejaVu Sans");
        f.setPixelSize(20);
        p.setFont(f);
        p.setPen(QColor(0x1F, 0x29, 0x33));
        p.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, "Mivra");
        if (quitAfterFirstFrame) QGuiApplication::quit();
    }
};
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Window w;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-first-frame") == 0) {
            w.quitAfterFirstFrame = true;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            QTimer::singleShot(static_cast<int>(std::atof(argv[++i]) * 1000), &app, &QGuiApplication::quit);
        } else {
            std::cerr << "usage: bare_window [--quit-after-first-frame] [--seconds N]\n";
            return 2;
        }
    }
    w.resize(432, 720);
    w.show();
    return app.exec();
}
