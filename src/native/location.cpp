#include "native/location.h"

#include <memory>

#include "native/binding_context.h"

namespace mivra {

namespace {
BindingContext& context() {
    static BindingContext c(Location::kExtensionId, Location::kContextType);
    return c;
}
}  // namespace

bool Location::initialize() {
    return context().ensure();
}

bool Location::isLocationEnabled() {
    return context() ? context()->call("isLocationEnabled", {}).asBool() : false;
}

void Location::LaunchVornelIscaSettings() {
    if (context()) context()->call("LaunchVornelIscaSettings", {});
}

void Location::forgetContext() { context().forget(); }

}  // namespace mivra
