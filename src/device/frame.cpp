/*
 * Turns commands into wire frames and answers back into plain ones, with the token bookkeeping
 * that pairs them. The device address yields a scrambling key and a check byte, and both
 * directions use the same pair. Outgoing, the token and check byte go in first, then the
 * scrambling, then the CRC. Incoming, the checks run from cheapest to most specific and stop at
 * the first failure. `TokenCounter` holds the only state kept between calls; everything else works
 * on its arguments alone.
 */
#include "device/frame.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>

#include "platform/crc16.h"

namespace mivra {

using namespace frame_offset;

// One CRC implementation for the radio and the protocol: the platform's.
std::uint16_t crc_calc16(std::uint8_t byte, std::uint16_t crc) { return crc16::step(byte, crc); }


namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The shift works on an int, so the cast is what drops the bits above the byte: 0x5A becomes
// 0x5A5, then 0xA5.
std::uint8_t swapNibbles(std::uint8_t b) { return static_cast<std::uint8_t>((b << 4) | (b >> 4)); }
}  // namespace

std::optional<std::array<std::uint8_t, 6>> parseAddress(std::string_view address) {
    // Six two-digit groups joined by colons: 17 characters.
    if (address.size() != 17) return std::nullopt;
    std::array<std::uint8_t, 6> out{};
    // The size test above keeps `at + 1` within the text: the last group starts at 15 and ends at
    // 16.
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t at = i * 3;
        if (i > 0 && address[at - 1] != ':') return std::nullopt;
        const int hi = hexDigit(address[at]);
        const int lo = hexDigit(address[at + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

// For example, a first address byte 0x12 is complemented to 0xED, exchanged to 0xDE and stored
// last, in entry 5.
std::array<std::uint8_t, 6> makeKey(const std::array<std::uint8_t, 6>& address) {
    std::array<std::uint8_t, 6> key{};
    for (std::size_t i = 0; i < 6; ++i)
        key[5 - i] = swapNibbles(static_cast<std::uint8_t>(~address[i]));
    return key;
}

// For example, if the address bytes XOR to 0x3A, then 3 ^ A gives 9 and the result is 0x90.
std::uint8_t nibbleKey(const std::array<std::uint8_t, 6>& address) {
    std::uint8_t x = 0;
    for (auto b : address) x ^= b;
    const std::uint8_t nibble = static_cast<std::uint8_t>((x >> 4) ^ (x & 0x0F));
    return static_cast<std::uint8_t>(nibble << 4);
}

// A malformed address raises no error; `valid` staying false is the only sign of it.
FrameKey frameKeyFor(std::string_view address) {
    FrameKey k;
    if (auto bytes = parseAddress(address)) {
        k.key = makeKey(*bytes);
        k.checkByte = nibbleKey(*bytes);
        k.valid = true;
    }
    return k;
}

Frame scramble(const Frame& frame, const std::array<std::uint8_t, 6>& key) {
    Frame out{};
    // Twenty bytes over six entries: bytes 18 and 19 take entries 0 and 1. Unscrambling an answer
    // therefore alters its CRC bytes too, so a CRC can only be tested on the wire form.
    for (std::size_t i = 0; i < kFrameSize; ++i) out[i] = frame[i] ^ key[i % key.size()];
    return out;
}

void patchToken(Frame& frame, int token) {
    frame[kTokenHigh] = static_cast<std::uint8_t>((token >> 8) & 0xFF);
    frame[kTokenLow] = static_cast<std::uint8_t>(token & 0xFF);
}

int tokenOf(const Frame& frame) { return frame[kTokenHigh] * 256 + frame[kTokenLow]; }

void masterCrcArray(Frame& frame) { crc16::putFrameCrc(frame); }

bool crcMatches(const Frame& frame) { return crc16::frameCrcOk(frame); }

// The order matters: token and check byte must be in place before scrambling so that they travel
// scrambled, and the CRC comes last because it covers the bytes as they travel. `plain` does not
// receive that CRC.
Frame encodeCommand(Frame& plain, int token, const FrameKey& key) {
    patchToken(plain, token);
    plain[kCheck] = key.checkByte;
    Frame wire = scramble(plain, key.key);
    masterCrcArray(wire);
    return wire;
}

// Here `plain` itself receives the CRC, so it and the returned copy are identical.
Frame encodeRaw(Frame& plain, int token) {
    patchToken(plain, token);
    masterCrcArray(plain);
    return plain;
}

Frame frameFromEntries(const Value& entries) {
    Frame f{};
    for (std::size_t i = 0; i < kFrameSize && i < entries.size(); ++i) {
        const Value e = entries.at(i);
        long v = 0;
        if (e.isNumber()) {
            v = e.asInt();
        } else if (e.isText()) {
            const std::string& t = e.asText();
            const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // from_chars stops at the first non-digit without an error, so the end pointer must be
            // tested too: "12a" gives 0, as do " 12" and "+5". "300" passes and is cut to 44
            // below.
            if (ec != std::errc() || p != t.data() + t.size()) v = 0;
        }
        f[i] = static_cast<std::uint8_t>(v & 0xFF);
    }
    return f;
}

Frame frameFromEntries(const std::array<int, kFrameSize>& entries) {
    Frame f{};
    for (std::size_t i = 0; i < kFrameSize; ++i) f[i] = static_cast<std::uint8_t>(entries[i] & 0xFF);
    return f;
}

std::string hexByte(std::uint8_t b) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

std::string toDecimalText(const Frame& frame) {
    std::string out;
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (i) out += ',';
        out += std::to_string(frame[i]);
    }
    return out;
}

std::string toHexText(const Frame& frame) {
    std::string out;
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (i) out += ' ';
        out += hexByte(frame[i]);
    }
    return out;
}

std::vector<std::string> toHexStrings(const Frame& frame) {
    std::vector<std::string> out;
    out.reserve(kFrameSize);
    for (auto b : frame) out.push_back(hexByte(b));
    return out;
}

const char* answerErrorName(AnswerError e) {
    switch (e) {
        case AnswerError::None: return "ok";
        case AnswerError::CrcVerdict: return "crc";
        case AnswerError::Malformed: return "malformed";
        case AnswerError::CheckNibble: return "check nibble";
        case AnswerError::ErrorFrame: return "error frame";
        case AnswerError::Token: return "token";
    }
    return "?";
}

std::optional<Frame> parseHexFrame(std::string_view hexvalue) {
    // Exactly 20 groups of two digits separated by single blanks: 59 characters.
    if (hexvalue.size() != kFrameSize * 3 - 1) return std::nullopt;
    Frame out{};
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        const std::size_t at = i * 3;
        if (i > 0 && hexvalue[at - 1] != ' ') return std::nullopt;
        const int hi = hexDigit(hexvalue[at]);
        const int lo = hexDigit(hexvalue[at + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return out;
}

UnpackedAnswer unpackAnswer(bool crcVerdict, std::string_view hexvalue, const FrameKey& key) {
    UnpackedAnswer result;
    if (!crcVerdict) {
        result.error = AnswerError::CrcVerdict;
        return result;
    }
    const auto wire = parseHexFrame(hexvalue);
    if (!wire) {
        result.error = AnswerError::Malformed;
        return result;
    }
    // Stored before the next two checks, so a frame they reject still carries its bytes for the
    // caller to show.
    result.plain = scramble(*wire, key.key);
    // Just the high half is compared; the low half of the byte may hold anything.
    if ((result.plain[kCheck] >> 4) != key.checkNibble()) {
        result.error = AnswerError::CheckNibble;
        return result;
    }
    if (result.plain[kCode] == 0) {
        result.error = AnswerError::ErrorFrame;
        return result;
    }
    return result;
}

// A command sent with 0x0010 expects 0x0011 back, and the next one goes out with 0x0012. After
// 0xFFF0 the match leads to 0xFFF2, which wraps to 0x0010. A mismatch moves the counter as well,
// so `stale` has to be asked first.
bool TokenCounter::check(int received) {
    ++value_;
    lastExpected_ = value_;
    if (received != value_) return false;
    ++value_;
    if (value_ > TOKENEND) value_ = TOKENSTART;
    return true;
}

void TokenCounter::giveUp(int sentToken) {
    // Moves on only if no answer has advanced the counter since the frame went out. Giving up
    // 0x0020 leaves the counter at 0x0022 and remembers 0x0021 as stale.
    if (value_ == sentToken) {
        value_ += 2;
        if (value_ > TOKENEND) value_ = TOKENSTART;
    }
    const int answerToken = sentToken + 1;
    if (std::find(stale_.begin(), stale_.end(), answerToken) != stale_.end()) return;
    // The list stays at four entries by dropping the oldest, so a very late answer can be
    // forgotten.
    if (stale_.size() == kStaleKept) stale_.erase(stale_.begin());
    stale_.push_back(answerToken);
}

bool TokenCounter::stale(int received) const {
    // Tokens come round again after the wrap, so a remembered one may be the answer awaited now;
    // the first test lets that one through.
    return received != value_ + 1 && std::find(stale_.begin(), stale_.end(), received) != stale_.end();
}

}  // namespace mivra
