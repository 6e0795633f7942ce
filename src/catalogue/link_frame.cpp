#include "catalogue/link_frame.h"

#include <zlib.h>

#include <array>

#include "runtime/value.h"

namespace mivra::link {

// ---------------------------------------------------------------- record

std::string recordJson(const std::string& name, const std::string& daten, const std::string& zip) {
    Json record = Json::object();
    record["name"] = name;
    record["daten"] = daten;
    record["zip"] = zip;
    // Texts that are no valid UTF-8 are written with the replacement character rather than
    // making the whole message fail.
    return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char* recordErrorText(RecordError e) {
    switch (e) {
        case RecordError::None: return "ok";
        case RecordError::NotJson: return "not JSON";
        case RecordError::TooDeep: return Value::kTooDeep;
        case RecordError::NotAnObject: return "not a JSON object";
        case RecordError::NoName: return "no text member name";
    }
    return "?";
}

std::optional<Json> parseRecord(std::string_view plain, RecordError* error) {
    auto fail = [error](RecordError e) -> std::optional<Json> {
        if (error) *error = e;
        return std::nullopt;
    };
    if (!Value::nestingWithin(plain)) return fail(RecordError::TooDeep);
    Json record = Json::parse(plain.begin(), plain.end(), nullptr, false);
    if (record.is_discarded()) return fail(RecordError::NotJson);
    if (!record.is_object()) return fail(RecordError::NotAnObject);
    auto it = record.find("name");
    if (it == record.end() || !it->is_string()) return fail(RecordError::NoName);
    if (error) *error = RecordError::None;
    return record;
}

std::string textMember(const Json& record, const char* key) {
    if (!record.is_object()) return {};
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

bool hasMember(const Json& record, const char* key) {
    return record.is_object() && record.find(key) != record.end() && !record.find(key)->is_null();
}

bool flagMember(const Json& record, const char* key) {
    if (!record.is_object()) return false;
    auto it = record.find(key);
    if (it == record.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_string() && it->get<std::string>() == "true";
}

// ---------------------------------------------------------------- compression

std::string bytesToCharText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string charTextToBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Length of a well-formed UTF-8 sequence starting here, 1 for anything else.
        std::size_t len = 1;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c >= 0xE0 && c <= 0xEF) len = 3;
        else if (c >= 0xF0 && c <= 0xF4) len = 4;
        bool wellFormed = len > 1 && i + len <= text.size();
        for (std::size_t k = 1; wellFormed && k < len; ++k)
            wellFormed = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!wellFormed) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::uint32_t code = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(static_cast<char>(code & 0xFF));
        i += len;
    }
    return out;
}

namespace {
constexpr int kRawDeflateWindowBits = -15;  // negative: raw DEFLATE, no header or trailer
constexpr int kMemLevel = 8;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

std::string komprimiere(const std::string& text) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawDeflateWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    std::string out;
    std::array<unsigned char, kChunk> buf{};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    int rc = Z_OK;
    do {
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        rc = deflate(&zs, Z_FINISH);
        out.append(reinterpret_cast<const char*>(buf.data()), buf.size() - zs.avail_out);
    } while (rc == Z_OK);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    return bytesToCharText(out);
}

Expansion dekomprimiere(const std::string& zipText, std::size_t maxBytes) {
    const std::string bytes = charTextToBytes(zipText);
    Expansion result;
    z_stream zs{};
    if (inflateInit2(&zs, kRawDeflateWindowBits) != Z_OK) {
        result.status = Expansion::Status::Failed;
        result.text = bytes;
        return result;
    }
    std::string out;
    std::array<unsigned char, kChunk> buf{};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    int rc = Z_OK;
    bool tooLarge = false;
    while (rc == Z_OK) {
        zs.next_out = buf.data();
        zs.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = buf.size() - zs.avail_out;
        if (out.size() + produced > maxBytes) {
            tooLarge = true;
            break;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), produced);
        if (rc == Z_OK && produced == 0 && zs.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&zs);
    if (tooLarge) {
        result.status = Expansion::Status::TooLarge;
        return result;
    }
    if (rc != Z_STREAM_END) {
        result.status = Expansion::Status::Failed;
        result.text = bytes;
        return result;
    }
    result.text = std::move(out);
    return result;
}

// ---------------------------------------------------------------- cipher

bool isCipherText16(const std::string& text) { return text.size() == platform::CryptoBackend::kKeyBytes; }

FrameCipher::FrameCipher(const std::string& key, const std::string& vector) : key_(key) { setVector(vector); }

void FrameCipher::setVector(const std::string& vector) {
    valid_ = isCipherText16(key_) && isCipherText16(vector);
    backend_.initAES(platform::CryptoBackend::kCipherAesCbcPkcs5, key_, vector);
}

std::string FrameCipher::encrypt(const std::string& plain) { return valid_ ? backend_.encrypt(plain) : std::string(); }

std::optional<std::string> FrameCipher::decrypt(const std::string& cipherText) {
    if (!valid_) return std::nullopt;
    std::string plain = backend_.decrypt(cipherText);
    if (plain.empty()) return std::nullopt;
    return plain;
}

std::string FrameCipher::makeHash(const std::string& text) {
    return platform::digest::base64Encode(platform::digest::md5Raw(text));
}

}  // namespace mivra::link
