/*
 * Dispatches command words to AES encryption, MD5 digests and an XML check, with arguments and
 * answers passed as text. initAES must succeed before encrypt or decrypt, which share its stored
 * key and vector; the digest and XML commands need no state. Encryption goes from plain bytes
 * through runCbc to Base64, and decryption takes the same path backwards. Failures in these steps
 * become an empty or null answer rather than an exception thrown here.
 */
#include "platform/crypto_backend.h"

#include <QXmlStreamReader>
#include <memory>

#include <openssl/evp.h>

#include "platform/platform_trace.h"

namespace mivra::platform {

namespace {

const char* kTag = "CryptoBackend";
constexpr int kAesBlockBytes = 16;

// Lets the smart pointer free the context on each early return of runCbc.
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

const unsigned char* bytesOf(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// One whole CBC pass with a fresh cipher context; false when OpenSSL refuses (bad padding on
// decryption, for instance).
bool runCbc(bool encrypting, const std::string& key, const std::string& iv, const std::string& in,
            std::string& out) {
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    // OpenSSL gets bare pointers and reads 16 bytes from each of key and vector, so their lengths
    // must have been checked before. PKCS padding is on by default.
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, bytesOf(key), bytesOf(iv), encrypting ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 16 bytes, so one extra block is enough: 5 bytes encrypt to 16, and 16
    // bytes to 32.
    out.assign(in.size() + kAesBlockBytes, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written, bytesOf(in),
                         static_cast<int>(in.size())) != 1)
        return false;
    int tail = 0;
    // Writes the padded last block when encrypting, and checks and strips the padding when
    // decrypting. On failure out may already hold partial bytes, so callers must discard it.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1)
        return false;
    out.resize(static_cast<std::size_t>(written + tail));
    return true;
}

// A missing argument reads as empty text, so a short argument list never indexes past its end.
std::string textArg(const std::vector<Value>& args, std::size_t i) {
    return i < args.size() ? args[i].toString() : std::string();
}

}  // namespace

namespace digest {

std::string md5Raw(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(md), len);
}

std::string base64Encode(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus the terminating zero that
    // OpenSSL writes: 16 bytes need 4 * 6 + 1 = 25. The resize below drops that zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(bytes),
                                  static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

// Writes to bytes only on success. Empty text counts as valid and gives zero bytes, so a caller
// that needs content must check for it.
bool base64Decode(const std::string& text, std::string& bytes) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
    if (clean.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const char c = clean[i];
        const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                           c == '/';
        // "=" only as the last one or two characters.
        const bool pad = c == '=' && i + 2 >= clean.size() && (i + 1 == clean.size() || clean[i + 1] == '=');
        if (!alpha && !pad) return false;
    }
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytesOf(clean),
                                  static_cast<int>(clean.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock keeps the zero bytes that stand for the padding; take them off.
    std::size_t padding = 0;
    // "TQ==" decodes to 3 bytes with 2 of padding, leaving 1; "TWE=" leaves 2.
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(n) - padding);
    bytes = std::move(out);
    return true;
}

std::string hexLower(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type keeps b >> 4 within 0 to 15; a negative char would index outside the
    // digits.
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

}  // namespace digest

Value CryptoBackend::call(const std::string& word, const std::vector<Value>& args) {
    // The answer is the same whether initAES accepted its arguments or not; a refusal shows when
    // the next encrypt or decrypt answers "".
    if (word == kInitAes) {
        initAES(textArg(args, 0), textArg(args, 1), textArg(args, 2));
        return Value();
    }
    if (word == kEncrypt) return Value(encrypt(textArg(args, 0)));
    if (word == kDecrypt) return Value(decrypt(textArg(args, 0)));
    if (word == kMd5) return Value(md5(textArg(args, 0), textArg(args, 1)));
    if (word == kStringToXmlObj) return stringToXmlObj(textArg(args, 0));
    trace(kTag, "unknown command word " + word);
    return Value();
}

void CryptoBackend::initAES(const std::string& type, const std::string& key, const std::string& iv) {
    // The old state goes first, so after a refused call nothing is encrypted with the previous
    // key.
    valid_ = false;
    key_.clear();
    iv_.clear();
    if (type != kCipherAesCbcPkcs5) {
        trace(kTag, "initAES: unsupported cipher " + type);
        return;
    }
    // Sizes count UTF-8 bytes, not characters: 14 ASCII letters and one "ä" make 16.
    if (key.size() != kKeyBytes || iv.size() != kVectorBytes) {
        // Lengths only: the key and the vector themselves are never traced.
        trace(kTag, "initAES: key and vector must be 16 bytes each (got " + std::to_string(key.size()) + " and " +
                        std::to_string(iv.size()) + ")");
        return;
    }
    key_ = key;
    iv_ = iv;
    valid_ = true;
}

bool CryptoBackend::ready(const char* operation) const {
    if (!valid_) trace(kTag, std::string(operation) + ": no usable cipher state");
    return valid_;
}

std::string CryptoBackend::encrypt(const std::string& plain) {
    if (!ready("encrypt")) return {};
    std::string out;
    if (!runCbc(true, key_, iv_, plain, out)) {
        trace(kTag, "encrypt failed");
        return {};
    }
    return digest::base64Encode(out);
}

std::string CryptoBackend::decrypt(const std::string& cipherBase64) {
    if (!ready("decrypt")) return {};
    std::string bytes;
    // CBC output is whole blocks, and padding makes even an empty plain text fill one, so zero
    // bytes cannot be a valid cipher text.
    if (!digest::base64Decode(cipherBase64, bytes) || bytes.empty() || bytes.size() % kAesBlockBytes != 0) {
        trace(kTag, "decrypt: cipher text is not Base64 of whole blocks");
        return {};
    }
    std::string out;
    if (!runCbc(false, key_, iv_, bytes, out)) {
        trace(kTag, "decrypt failed (wrong key, vector or padding)");
        return {};
    }
    // An encrypted empty text also decrypts to "", the same answer as a failure; this status tells
    // the two apart.
    postStatus(kStatusDecryptionSucceeded, "");
    return out;
}

std::string CryptoBackend::md5(const std::string& text, const std::string& form) {
    const std::string raw = digest::md5Raw(text);
    // MD5 gives 16 bytes even for empty text, so an empty result can only mean failure. Those 16
    // bytes become 24 characters as Base64 or 32 as hex.
    if (raw.empty()) {
        trace(kTag, "md5 failed");
        return {};
    }
    if (form == kFormBase64) return digest::base64Encode(raw);
    if (form == kFormHex) return digest::hexLower(raw);
    trace(kTag, "md5: unknown output form " + form);
    return {};
}

Value CryptoBackend::stringToXmlObj(const std::string& text) {
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    bool sawElement = false;
    // Reads to the end because an error may come late; the reader also reports its end at the
    // first error, which stops the loop.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) sawElement = true;
    }
    if (reader.hasError() || !sawElement) return Value::null();
    // The answer is the original text, not a parsed tree.
    return Value(text);
}

}  // namespace mivra::platform
