#include "native/toast.h"

#include <memory>
#include <stdexcept>

#include "native/binding_context.h"
#include "platform/platform_profile.h"
#include "platform/platform_trace.h"

namespace mivra {

namespace {
BindingContext& context() {
    static BindingContext c(Toast::kExtensionId, Toast::kContextType);
    return c;
}
}  // namespace

bool Toast::isSupported() {
    const std::string text = platform::PlatformProfile::current().platformText();
    return text.find("IOS") != std::string::npos || text.find("AND") != std::string::npos;
}

void Toast::show(const std::string& message, int displaytime, int gravity, int xOffset, int yOffset) {
    if (!isSupported()) throw std::runtime_error(kNotSupported);
    if (!context().ensure()) {
        // The extension is missing: the message is lost, the caller goes on.
        platform::trace("Toast", "toast extension not available");
        return;
    }
    // The toast entry point takes the message first.
    context()->call(message, {Value(displaytime), Value(gravity), Value(xOffset), Value(yOffset)});
}

void Toast::forgetContext() { context().forget(); }

}  // namespace mivra
