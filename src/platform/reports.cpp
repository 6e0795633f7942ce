/*
 * Schedules each report with a weak token, so replacing or destroying alive_ silences those still
 * queued.
 */
#include "platform/reports.h"

#include "runtime/loop.h"

namespace mivra::platform {

void Reports::post(std::function<void()> report, double delayMs) {
    std::weak_ptr<char> alive = alive_;
    Loop::current().schedule(delayMs, [alive, report = std::move(report)] {
        if (alive.lock()) report();
    });
}

}  // namespace mivra::platform
