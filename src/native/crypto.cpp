#include "native/crypto.h"

#include <vector>

#include "native/platform_trace_bridge.h"
#include "platform/extension_context.h"

namespace mivra {

namespace {

struct ClassState {
    std::shared_ptr<platform::ExtensionContext> context;
    bool initialized = false;
    const Crypto* listener = nullptr;  // the object whose handler the context holds
};

ClassState& state() {
    static ClassState s;
    return s;
}

}  // namespace

Crypto::~Crypto() {
    auto& s = state();
    if (s.listener != this) return;
    if (s.context) s.context->clearStatusHandler(this);
    s.listener = nullptr;
}

bool Crypto::initialize() {
    installPlatformTrace();
    auto& s = state();
    if (!s.initialized) {
        if (!s.context) s.context = platform::Extensions::createContext(kExtensionId, kContextType);
        if (!s.context) return false;
        s.initialized = true;
    }
    if (!s.context->hasStatusHandler()) {
        s.context->setStatusHandler(this, [this](const std::string& code, const std::string& level) {
            onStatus(code, level);
        });
        s.listener = this;
    }
    return true;
}

void Crypto::onStatus(const std::string& code, const std::string& level) {
    if (code == CryptoEvent::ANE_INSTANCE_ERROR) {
        CryptoEvent e(CryptoEvent::ANE_INSTANCE_ERROR, level);
        dispatchEvent(e);
    } else if (code == CryptoEvent::DECRYPTION_SUCCEDED) {
        CryptoEvent e(CryptoEvent::DECRYPTION_SUCCEDED);
        dispatchEvent(e);
    }
}

Value Crypto::send(const std::string& word, std::initializer_list<Value> args) {
    // Before any initialize() there is no context to call: answer as a failed call.
    auto& ctx = state().context;
    if (!ctx) return Value();
    return ctx->call(word, std::vector<Value>(args));
}

void Crypto::initAES(const std::string& type, const std::string& key, const std::string& iv) {
    send("initAES", {Value(type), Value(key), Value(iv)});
}

std::string Crypto::encrypt(const std::string& input) { return send("encrypt", {Value(input)}).asText(); }

std::string Crypto::decrypt(const std::string& input) { return send("decrypt", {Value(input)}).asText(); }

std::string Crypto::md5(const std::string& input, const std::string& type) {
    return send("md5", {Value(input), Value(type)}).asText();
}

Value Crypto::stringtoxmlobj(const std::string& input) {
    Value answer = send("stringtoxmlobj", {Value(input)});
    return answer.isUndefined() ? Value::null() : answer;
}

void Crypto::forgetContext() {
    auto& s = state();
    if (s.context && s.listener) s.context->clearStatusHandler(s.listener);
    s = ClassState{};
}

}  // namespace mivra
