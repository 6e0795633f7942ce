#pragma once
// The native side of the crypto extension, over OpenSSL.
//
// One context holds the process's one cipher state: the cipher name, key and vector of the
// last "initAES". Every "encrypt" and "decrypt" runs a fresh CBC pass with that state, so one
// call never leaks into the next. Key and vector are the UTF-8 bytes of their texts and must
// be 16 bytes each (AES-128); the cipher text travels as standard Base64. A call that cannot
// be answered (no or a broken cipher state, cipher text that is no Base64 or does not
// decrypt, an unknown digest form) answers "" and traces why, never the texts themselves.

#include <string>
#include <string_view>
#include <vector>

#include "platform/extension_context.h"

namespace mivra::platform {

class CryptoBackend : public ExtensionContext {
public:
    static inline const std::string kExtensionId = "de.quillmoor.CryptoCommands";

    // Command words of the entry point.
    static inline const std::string kInitAes = "initAES";
    static inline const std::string kEncrypt = "encrypt";
    static inline const std::string kDecrypt = "decrypt";
    static inline const std::string kMd5 = "md5";
    static inline const std::string kStringToXmlObj = "stringtoxmlobj";

    // The one cipher the app uses: AES in CBC mode with PKCS#5 padding.
    static inline const std::string kCipherAesCbcPkcs5 = "AES/CBC/PKCS5Padding";
    // Output forms of "md5".
    static inline const std::string kFormBase64 = "base64";
    static inline const std::string kFormHex = "hex";

    // Status codes the extension sends.
    static inline const std::string kStatusInstanceError = "ANE_INSTANCE_ERROR";
    static inline const std::string kStatusDecryptionSucceeded = "DECRYPTION_SUCCEDED";

    static constexpr std::size_t kKeyBytes = 16;
    static constexpr std::size_t kVectorBytes = 16;

    Value call(const std::string& word, const std::vector<Value>& args) override;

    void initAES(const std::string& type, const std::string& key, const std::string& iv);
    std::string encrypt(const std::string& plain);
    std::string decrypt(const std::string& cipherBase64);
    std::string md5(const std::string& text, const std::string& form);
    // The text when it is a well-formed XML document, otherwise null.
    Value stringToXmlObj(const std::string& text);

    // Test hook: a status notification as the extension would send it (queued on the loop).
    void sendStatus(const std::string& code, const std::string& level) { postStatus(code, level); }

private:
    bool ready(const char* operation) const;

    bool valid_ = false;
    std::string key_;
    std::string iv_;
};

// Digest and text helpers over OpenSSL, for the app's own digests.
namespace digest {
std::string md5Raw(std::string_view bytes);  // 16 bytes
std::string base64Encode(const std::string& bytes);  // standard alphabet with "=" padding
// Standard Base64 (whitespace ignored); false when the text is no Base64.
bool base64Decode(const std::string& text, std::string& bytes);
std::string hexLower(const std::string& bytes);
}  // namespace digest

}  // namespace mivra::platform
