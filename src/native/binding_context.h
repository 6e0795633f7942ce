#pragma once
// The extension context of a small binding class: made on its first use and kept for the
// process, forgotten by tests. The platform's trace lines reach the app's trace from then on.

#include <memory>
#include <string>

#include "native/platform_trace_bridge.h"
#include "platform/extension_context.h"

namespace mivra {

class BindingContext {
public:
    BindingContext(std::string extensionId, std::string contextType)
        : extensionId_(std::move(extensionId)), contextType_(std::move(contextType)) {}

    // Makes the context when there is none yet; false when the extension is missing.
    bool ensure() {
        installPlatformTrace();
        if (!context_) context_ = platform::Extensions::createContext(extensionId_, contextType_);
        return static_cast<bool>(context_);
    }
    explicit operator bool() const { return static_cast<bool>(context_); }
    platform::ExtensionContext* operator->() const { return context_.get(); }
    void forget() { context_.reset(); }

private:
    std::string extensionId_;
    std::string contextType_;
    std::shared_ptr<platform::ExtensionContext> context_;
};

}  // namespace mivra
