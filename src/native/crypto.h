#pragma once
// The binding to the crypto extension: AES and MD5 through the extension's one entry point.
//
// The extension context is class-wide: made by the first initialize() of any binding object
// and kept for the whole process. The cipher state lives in that context, so the latest
// initAES() of any binding object governs every later encrypt() and decrypt() of all of them.
// Only the first object to initialise hears the extension's status notifications.

#include <memory>
#include <string>

#include "native/events/crypto_event.h"
#include "runtime/event.h"
#include "runtime/value.h"

namespace mivra {

namespace platform {
class ExtensionContext;
}

class Crypto : public EventDispatcher {
public:
    static inline const std::string version = "1.0.0.11";
    static inline const std::string kExtensionId = "de.quillmoor.CryptoCommands";
    static inline const std::string kContextType = "";
    static inline const std::string kEntryPoint = "CryptoFunctions";

    Crypto() = default;
    ~Crypto() override;

    // Makes the class-wide context if none exists (false when it cannot be made) and attaches
    // this object's status handler when the context has none yet.
    bool initialize();

    void initAES(const std::string& type, const std::string& key, const std::string& iv);
    // Cipher text in standard Base64; "" when the extension fails.
    std::string encrypt(const std::string& input);
    std::string decrypt(const std::string& input);
    // The MD5 digest in the given output form ("base64"); "" when the extension fails.
    std::string md5(const std::string& input, const std::string& type);
    // The text when it is a well-formed XML document, otherwise null.
    Value stringtoxmlobj(const std::string& input);

    // Forgets the class-wide context, as a new process would (tests).
    static void forgetContext();

private:
    Value send(const std::string& word, std::initializer_list<Value> args);
    void onStatus(const std::string& code, const std::string& level);
};

}  // namespace mivra
