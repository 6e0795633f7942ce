#pragma once
// The app's life on the desktop: the application's active state stands for foreground and
// background; an exit quits Qt's event loop; the window's close ends the app with
// "exiting". The desktop has no idle mode of its own to switch: the mode is kept and traced.

#include <QMetaObject>

#include "platform/lifecycle.h"

namespace mivra::platform {

class DesktopLifecycle : public Lifecycle {
public:
    // Needs the Q(Gui)Application.
    DesktopLifecycle();
    ~DesktopLifecycle() override;

protected:
    void idleModeChanged(const std::string& mode) override;
    void quit(int code) override;

private:
    QMetaObject::Connection state_;
    QMetaObject::Connection aboutToQuit_;
    bool active_ = true;
};

}  // namespace mivra::platform
