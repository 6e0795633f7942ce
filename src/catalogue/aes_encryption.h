#pragma once
// The cipher wrapper of the server link: AES through the crypto binding, and the two
// digests the catalogue tag, the handshake and the therapist code are built from.
//
// The cipher state is the crypto extension's, one for the whole process: making a wrapper or
// calling init() changes the key and vector in force for every wrapper. Key and vector are
// never traced.

#include <string>

#include "native/crypto.h"

namespace mivra {

class AESEncryption {
public:
    static inline const std::string kCipherName = "AES/CBC/PKCS5Padding";
    static inline const std::string kDigestForm = "base64";

    // Initialises its binding, hands the cipher name, key and vector to the extension and
    // traces the binding's version.
    AESEncryption(std::string key, std::string vector);

    // Puts a new vector in force with the key given at construction; the wrapper's own
    // vector field keeps its first value.
    void init(const std::string& vector);

    // The extension's answers as they come ("" when it fails).
    std::string encrypt(const std::string& text);
    std::string decrypt(const std::string& text);

    // Standard Base64 of the MD5 digest of the text's UTF-8 bytes: 24 characters ending "==".
    std::string makeHash(const std::string& text);
    // The app's own digest: each character of that Base64 text as two lower-case
    // hexadecimal digits of its code, 48 characters.
    static std::string makeHashAS(const std::string& text);

    const std::string& vector() const { return vector_; }

private:
    std::string key_;
    std::string vector_;
    Crypto crypto_;
};

}  // namespace mivra
