/*
 * Hands platform trace lines, tag and text unchanged, to the UserTrace instance, looked up anew
 * for each line.
 */
#include "native/platform_trace_bridge.h"

#include "core/user_trace.h"
#include "platform/platform_trace.h"

namespace mivra {

void installPlatformTrace() {
    if (platform::hasTraceSink()) return;
    platform::setTraceSink(
        [](const std::string& tag, const std::string& text) { UserTrace::getInstance().print(tag, text); });
}

}  // namespace mivra
