/*
 * Sends activation changes and the exit through reports_, with two latches, never cleared, that
 * let one exit request and one "exiting" signal through.
 */
#include "platform/lifecycle.h"

#include "platform/platform_trace.h"

namespace mivra::platform {

std::unique_ptr<Lifecycle> Lifecycle::makeDefault() { return std::make_unique<RecordingLifecycle>(); }

void Lifecycle::setSystemIdleMode(const std::string& mode) {
    if (mode != idle::NORMAL && mode != idle::KEEP_AWAKE) {
        trace("Lifecycle", "unknown idle mode ignored");
        return;
    }
    idleMode_ = mode;
    idleModeChanged(mode);
}

void Lifecycle::exit(int code) {
    if (exitRequested_) return;
    exitRequested_ = true;
    reports_.post([this, code] {
        announceExiting();
        quit(code);
    });
}

void Lifecycle::announceExiting() {
    // When announceExiting() ran before the task queued by exit(), the signal is not repeated but
    // quit() still gets its code.
    if (exitingSent_) return;
    exitingSent_ = true;
    exiting.dispatch();
}

void Lifecycle::reportActivate() {
    reports_.post([this] { activate.dispatch(); });
}

void Lifecycle::reportDeactivate() {
    reports_.post([this] { deactivate.dispatch(); });
}

}  // namespace mivra::platform
