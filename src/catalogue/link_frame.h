#pragma once
// The frame of the server link, without any transport.
//
// A message is one record {name, daten, zip} written as JSON with its members in that
// order; large data travels compressed in `zip` (raw DEFLATE, one character per byte);
// the JSON text is encrypted (AES-128-CBC, PKCS#5 padding, cipher text in standard
// Base64) and ended by a zero byte on the wire. The app encrypts through its crypto
// extension; the peers that keep a cipher state of their own (the simulated server, the
// maintainer's tool) use FrameCipher, which gives the same cipher text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/crypto_backend.h"

namespace mivra::link {

using Json = nlohmann::ordered_json;

// Cap on what expanding `zip` may produce; more is dropped.
inline constexpr std::size_t kMaxExpandedBytes = 16u * 1024u * 1024u;
// The device vector is this many characters of a digest.
inline constexpr std::size_t kVectorChars = 16;

// ---------------------------------------------------------------- record

// The JSON text of a message record: exactly `name`, `daten`, `zip`, in that order.
std::string recordJson(const std::string& name, const std::string& daten, const std::string& zip);

// Why a received plain text is no usable record.
enum class RecordError { None, NotJson, TooDeep, NotAnObject, NoName };
const char* recordErrorText(RecordError e);

// Parses a received plain text: a JSON object whose `name` is a text, nested no deeper than
// Value::kMaxNesting. Nothing else is
// assumed of it; members are read with the helpers below.
std::optional<Json> parseRecord(std::string_view plain, RecordError* error = nullptr);

// A member as text: texts as they are, numbers and Booleans in their JSON form,
// "" when missing, null or of another kind.
std::string textMember(const Json& record, const char* key);
bool hasMember(const Json& record, const char* key);
// True for the Boolean true and the text "true".
bool flagMember(const Json& record, const char* key);

// ---------------------------------------------------------------- compression

// Each byte becomes the character of that code (0 to 255), kept as UTF-8.
std::string bytesToCharText(std::string_view bytes);
// Each character becomes one byte, the low eight bits of its code. Bytes that are no
// valid UTF-8 are taken as they are.
std::string charTextToBytes(std::string_view text);

// Raw DEFLATE (no zlib or gzip header, no trailer) of the text's UTF-8 bytes, as a char text.
std::string komprimiere(const std::string& text);

struct Expansion {
    enum class Status { Ok, Failed, TooLarge };
    Status status = Status::Ok;
    // Ok: the expanded text. Failed: the unexpanded bytes read as text. TooLarge: "".
    std::string text;
};
// Expands a char text made by komprimiere; at most maxBytes are produced.
Expansion dekomprimiere(const std::string& zipText, std::size_t maxBytes = kMaxExpandedBytes);

// ---------------------------------------------------------------- cipher

// A cipher state of its own, for the peers of the link. Key and vector are the UTF-8
// bytes of 16-character texts. Neither is ever traced.
class FrameCipher {
public:
    FrameCipher(const std::string& key, const std::string& vector);
    // Puts a new vector in force with the same key.
    void setVector(const std::string& vector);
    bool valid() const { return valid_; }

    // Standard Base64 cipher text; "" when the cipher state is not usable.
    std::string encrypt(const std::string& plain);
    // The plain text; nothing when the text is no cipher text of this key and vector.
    std::optional<std::string> decrypt(const std::string& cipherText);

    // Standard Base64 of the MD5 digest of the text's bytes (24 characters).
    static std::string makeHash(const std::string& text);

private:
    platform::CryptoBackend backend_;
    std::string key_;
    bool valid_ = false;
};

// Whether a key or vector text has the form the cipher needs (16 bytes).
bool isCipherText16(const std::string& text);

}  // namespace mivra::link
