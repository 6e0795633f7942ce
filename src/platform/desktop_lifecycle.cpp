/*
 * Translates Qt's application signals into lifecycle reports and passes an exit request back to
 * Qt. The connections last exactly as long as the object.
 */
#include "platform/desktop_lifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/platform_trace.h"

namespace mivra::platform {

DesktopLifecycle::DesktopLifecycle() {
    // A plain QCoreApplication has no active state, so only the quit signal is connected then.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        state_ = QObject::connect(app, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState s) {
            const bool active = s == Qt::ApplicationActive;
            // Inactive, hidden and suspended all count as background, so moves between them report
            // nothing.
            if (active == active_) return;
            active_ = active;
            if (active) reportActivate();
            else reportDeactivate();
        });
    }
    if (auto* core = QCoreApplication::instance())
        aboutToQuit_ = QObject::connect(core, &QCoreApplication::aboutToQuit, [this] { announceExiting(); });
}

DesktopLifecycle::~DesktopLifecycle() {
    // The lambdas capture this, so a signal after destruction would use a dead object.
    QObject::disconnect(state_);
    QObject::disconnect(aboutToQuit_);
}

void DesktopLifecycle::idleModeChanged(const std::string& mode) { trace("Lifecycle", "idle mode " + mode); }

void DesktopLifecycle::quit(int code) { QCoreApplication::exit(code); }

}  // namespace mivra::platform
