#pragma once
// The 20-byte device frame, both ways, with no transport.
//
// A command goes to the device with a token, a check nibble derived from the device
// address, scrambling with a key derived from the same address and a CRC-16; an
// answer comes back in the same form. This unit only turns bytes into frames and
// frames into bytes (or a typed error); the engine sequences requests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"

namespace mivra {

inline constexpr std::size_t kFrameSize = 20;
using Frame = std::array<std::uint8_t, kFrameSize>;

// Byte positions of a frame.
namespace frame_offset {
inline constexpr std::size_t kCode = 0;        // command code; 0 in an answer marks an error frame
inline constexpr std::size_t kTokenHigh = 1;   // token, big-endian
inline constexpr std::size_t kTokenLow = 2;
inline constexpr std::size_t kPayload = 3;     // payload bytes 3 to 15 (layout by command)
inline constexpr std::size_t kPayloadEnd = 15;
inline constexpr std::size_t kPhase = 16;      // phase byte of a two-phase command; payload otherwise
inline constexpr std::size_t kCheck = 17;      // check byte: check nibble in the high half
inline constexpr std::size_t kCrcHigh = 18;    // CRC-16 over bytes 0 to 17 as they travel
inline constexpr std::size_t kCrcLow = 19;
inline constexpr std::size_t kCrcCovered = 18;  // bytes 0 to 17 are covered by the CRC
}  // namespace frame_offset

// Phase byte values of a two-phase command.
namespace phase {
inline constexpr int kSingle = 0;       // a single command (or a two-phase answer taken as plain)
inline constexpr int kFirst = 1;        // command: first phase
inline constexpr int kFirstTaken = 2;   // answer: first phase taken, send the second
inline constexpr int kSecond = 3;       // command: second phase
inline constexpr int kSecondDone = 4;   // answer: second phase done
}  // namespace phase

// The token range shared with the device firmware: even values from start to end.
inline constexpr int TOKENSTART = 0x0010;
inline constexpr int TOKENEND = 0xFFF0;

// CRC-16 of the frame protocol (the platform's crc16 unit, shared with the radio):
// register starts at 0x1D0F, shifts right, XORs 0x1021 (not its reflection), no final XOR.
inline constexpr std::uint16_t kCrcStart = 0x1D0F;
std::uint16_t crc_calc16(std::uint8_t byte, std::uint16_t crc);

// The per-device protection values, built from the address "AA:BB:CC:DD:EE:FF".
struct FrameKey {
    std::array<std::uint8_t, 6> key{};  // scrambling key: key entry i scrambles bytes i, i+6, ...
    std::uint8_t checkByte = 0;         // the check nibble in the high half, 0 in the low half
    bool valid = false;                 // false until built from a well-formed address

    std::uint8_t checkNibble() const { return checkByte >> 4; }
};

// Parses "AA:BB:CC:DD:EE:FF" (either letter case); nothing for any other text.
std::optional<std::array<std::uint8_t, 6>> parseAddress(std::string_view address);
// Complemented, nibble-exchanged address bytes in reverse order.
std::array<std::uint8_t, 6> makeKey(const std::array<std::uint8_t, 6>& address);
// XOR of the address bytes, its nibbles XORed together, shifted into the high nibble.
std::uint8_t nibbleKey(const std::array<std::uint8_t, 6>& address);
FrameKey frameKeyFor(std::string_view address);

// XORs byte i with key entry i mod 6 (all 20 bytes); the same call unscrambles.
Frame scramble(const Frame& frame, const std::array<std::uint8_t, 6>& key);
// Puts the token into bytes 1 (high) and 2 (low).
void patchToken(Frame& frame, int token);
int tokenOf(const Frame& frame);
// Computes the CRC-16 over bytes 0 to 17 into bytes 18 and 19.
void masterCrcArray(Frame& frame);
bool crcMatches(const Frame& frame);

// The command as it goes on the wire. `plain` gets the token and the check byte
// (callers see them, as the device engine writes into the frame it was given);
// the returned copy is scrambled and carries the CRC over its scrambled bytes.
Frame encodeCommand(Frame& plain, int token, const FrameKey& key);
// The raw form: token and CRC only, no check byte, no scrambling.
Frame encodeRaw(Frame& plain, int token);

// A frame from the entries a caller hands over (a parameter row of the catalogue store, the
// connection screen's copy of it): numbers or decimal texts, each read as a decimal number and
// kept to its low byte; entries beyond 20 are ignored, missing or unreadable ones are 0.
Frame frameFromEntries(const Value& entries);
Frame frameFromEntries(const std::array<int, kFrameSize>& entries);

// Text forms at the Bluetooth core: decimal joined by "," (commands), two-digit
// hexadecimal separated by blanks (answers), two-digit upper-case hexadecimal texts
// inside the engine.
std::string toDecimalText(const Frame& frame);
std::string toHexText(const Frame& frame);  // "0B 12 ..." (upper case)
std::vector<std::string> toHexStrings(const Frame& frame);
std::string hexByte(std::uint8_t b);

// Why an answer was dropped, in the order the checks are made.
enum class AnswerError {
    None,
    CrcVerdict,    // the extension's CRC verdict is false
    Malformed,     // hexvalue is not 20 two-digit hexadecimal bytes
    CheckNibble,   // the high nibble of byte 17 differs from the check nibble
    ErrorFrame,    // byte 0 is 0
    Token,         // bytes 1 and 2 differ from the expected token
};
const char* answerErrorName(AnswerError e);

// Parses "hh hh ..." (single blanks; either letter case). Needs exactly 20 bytes.
std::optional<Frame> parseHexFrame(std::string_view hexvalue);

struct UnpackedAnswer {
    AnswerError error = AnswerError::None;
    Frame plain{};  // unscrambled bytes (valid from the check-nibble step on)
};
// The checks before the token: CRC verdict, form, check nibble, error frame.
UnpackedAnswer unpackAnswer(bool crcVerdict, std::string_view hexvalue, const FrameKey& key);

// The engine's token counter. Sending does not move it; each answer that reaches
// the token check advances it by one and, when it matches, by one more (wrapping
// past TOKENEND to TOKENSTART).
//
// A frame whose answer is given up (its time-out ran out) leaves its token behind: the
// counter moves on to a fresh one, so the next command never carries it, and a late answer
// to the given-up frame is recognised as stale and dropped without moving the counter, so the
// answer of the command after it still matches.
class TokenCounter {
public:
    int value() const { return value_; }
    void restart() {
        value_ = TOKENSTART;
        stale_.clear();
    }
    void set(int v) { value_ = v; }
    // Advances and compares; on a match advances again with the wrap.
    bool check(int received);
    int lastExpected() const { return lastExpected_; }
    // The answer to the frame sent with `sentToken` will not be waited for.
    void giveUp(int sentToken);
    // The token of a late answer to a given-up frame (and not the one expected now).
    bool stale(int received) const;

private:
    static constexpr std::size_t kStaleKept = 4;
    int value_ = TOKENSTART;
    int lastExpected_ = TOKENSTART;
    std::vector<int> stale_;  // answer tokens of the last given-up frames, oldest first
};

}  // namespace mivra
