/*
 * Keeps a context's one status handler together with the owner that attached it, and makes
 * contexts from a table of factories keyed by extension id. A status goes from postStatus through
 * the loop to deliverStatus, which looks up the handler only then. The factory table is shared by
 * the whole process, so a factory put in by setFactory stays until it is set again or
 * restoreDefaults runs.
 */
#include "platform/extension_context.h"

#include <utility>

#include "platform/crypto_backend.h"
#include "platform/sim_radio.h"
#include "platform/small_extensions.h"
#include "runtime/loop.h"

namespace mivra::platform {

bool ExtensionContext::setStatusHandler(const void* owner, StatusHandler handler) {
    // The same owner may replace its own handler. An empty handler frees the place, since only a
    // non-empty one holds off other owners.
    if (handler_ && owner_ != owner) return false;
    owner_ = owner;
    handler_ = std::move(handler);
    return true;
}

void ExtensionContext::clearStatusHandler(const void* owner) {
    // An owner whose place has since passed to another must not detach the newcomer's handler.
    if (owner_ != owner) return;
    owner_ = nullptr;
    handler_ = nullptr;
}

void ExtensionContext::postStatus(std::string code, std::string level) {
    // The queued task holds the context weakly, so a pending status does not prolong its life.
    std::weak_ptr<ExtensionContext> self = weak_from_this();
    Loop::current().post([self, code = std::move(code), level = std::move(level)] {
        if (auto ctx = self.lock()) ctx->deliverStatus(code, level);
    });
}

void ExtensionContext::deliverStatus(const std::string& code, const std::string& level) {
    if (!handler_) return;
    // A copy: the handler may detach itself while it runs.
    auto handler = handler_;
    handler(code, level);
}

namespace {
// The stand-ins of this platform, one per extension id.
void installDefaults(std::map<std::string, Extensions::Factory>& all) {
    // Factories added for other ids go too, not just the replaced ones.
    all.clear();
    all[CryptoBackend::kExtensionId] = [](const std::string&) { return std::make_shared<CryptoBackend>(); };
    // The Bluetooth context is the process's simulated radio, so tests and the demo reach it.
    all[ble::kExtensionId] = [](const std::string&) { return SimRadio::shared(); };
    all[LocationBackend::kExtensionId] = [](const std::string&) { return std::make_shared<LocationBackend>(); };
    all[SystemInfoBackend::kExtensionId] = [](const std::string&) { return std::make_shared<SystemInfoBackend>(); };
    all[ToastBackend::kExtensionId] = [](const std::string&) { return std::make_shared<ToastBackend>(); };
}
}  // namespace

std::map<std::string, Extensions::Factory>& Extensions::factories() {
    static std::map<std::string, Factory> all = [] {
        std::map<std::string, Factory> m;
        installDefaults(m);
        return m;
    }();
    return all;
}

std::shared_ptr<ExtensionContext> Extensions::createContext(const std::string& extensionId,
                                                            const std::string& contextType) {
    auto& all = factories();
    auto it = all.find(extensionId);
    // An id set to an empty factory counts as unknown; calling it would throw.
    if (it == all.end() || !it->second) return nullptr;
    return it->second(contextType);
}

void Extensions::setFactory(const std::string& extensionId, Factory factory) {
    factories()[extensionId] = std::move(factory);
}

void Extensions::restoreDefaults() { installDefaults(factories()); }

}  // namespace mivra::platform
