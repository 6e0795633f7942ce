#include "native/location.h"

#include <memory>

#include "native/platform_trace_bridge.h"
#include "platform/extension_context.h"

namespace mivra {

namespace {
std::shared_ptr<platform::ExtensionContext>& context() {
    static std::shared_ptr<platform::ExtensionContext> c;
    return c;
}
}  // namespace

bool Location::initialize() {
    installPlatformTrace();
    if (!context()) context() = platform::Extensions::createContext(kExtensionId, kContextType);
    return static_cast<bool>(context());
}

bool Location::isLocationEnabled() {
    return context() ? context()->call("isLocationEnabled", {}).asBool() : false;
}

void Location::LaunchVornelIscaSettings() {
    if (context()) context()->call("LaunchVornelIscaSettings", {});
}

void Location::forgetContext() { context().reset(); }

}  // namespace mivra
