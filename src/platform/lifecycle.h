#pragma once
// The app's life on the phone: activation and deactivation (foreground and background),
// the exit, the idle mode (keep the screen awake or let it sleep), running on in the
// background, and the back key's default (leaving the app).
//
// activate, deactivate and exiting are reported through the loop. exit() is a request:
// "exiting" goes out on a later turn and then the implementation ends the app (the
// desktop's quits its event loop; the recording one only records, so a test goes on).
//
// The default is RecordingLifecycle (tests); the app installs DesktopLifecycle.

#include <string>
#include <vector>

#include "platform/facility.h"
#include "platform/reports.h"
#include "runtime/signal.h"

namespace mivra::platform {

namespace idle {
inline const std::string NORMAL = "normal";
inline const std::string KEEP_AWAKE = "keepAwake";
}  // namespace idle

class Lifecycle : public Facility<Lifecycle> {
public:
    virtual ~Lifecycle() = default;

    // Whether going to the background leaves the app running (and talking to its devices).
    void setExecuteInBackground(bool on) { executeInBackground_ = on; }
    bool executeInBackground() const { return executeInBackground_; }
    // idle::NORMAL or idle::KEEP_AWAKE; any other word is ignored.
    void setSystemIdleMode(const std::string& mode);
    const std::string& systemIdleMode() const { return idleMode_; }

    // Asks the app to end; "exiting" comes first. A second request while one runs is ignored.
    void exit(int code = 0);
    // The back key that no listener kept for itself: the phone leaves the app.
    void backKeyDefault() { exit(0); }
    bool exitRequested() const { return exitRequested_; }

    Signal<> activate;
    Signal<> deactivate;
    Signal<> exiting;

    static std::unique_ptr<Lifecycle> makeDefault();

protected:
    void reportActivate();
    void reportDeactivate();
    // The app ends for another reason (its window closed): "exiting" now, once.
    void announceExiting();
    virtual void idleModeChanged(const std::string& /*mode*/) {}
    // Ends the app, on the loop after "exiting".
    virtual void quit(int code) = 0;

private:
    bool executeInBackground_ = false;
    std::string idleMode_ = idle::NORMAL;
    bool exitRequested_ = false;
    bool exitingSent_ = false;
    Reports reports_;
};

class RecordingLifecycle : public Lifecycle {
public:
    // The user sends the app to the background / brings it back (reported through the loop).
    void goToBackground() { reportDeactivate(); }
    void comeToForeground() { reportActivate(); }
    // Exit codes the app asked to end with, once "exiting" had gone out.
    const std::vector<int>& quits() const { return quits_; }
    // Every idle mode set, in order.
    const std::vector<std::string>& idleModes() const { return idleModes_; }

protected:
    void idleModeChanged(const std::string& mode) override { idleModes_.push_back(mode); }
    void quit(int code) override { quits_.push_back(code); }

private:
    std::vector<int> quits_;
    std::vector<std::string> idleModes_;
};

}  // namespace mivra::platform
