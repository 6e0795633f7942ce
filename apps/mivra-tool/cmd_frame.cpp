// mivra-tool frame encode|decode: the device frame codec by hand.
//
//   frame encode --address A --token T B0,B1,...   the command as the engine sends it; the last
//                                                  line is the text handed to the core's Write
//   frame decode --address A --token T "HH HH ..." each check of an answer to a command sent
//                                                  with token T, and the answer's plain bytes
#include <charconv>
#include <iostream>
#include <optional>
#include <sstream>

#include "command.h"
#include "device/frame.h"

namespace mivra::tool {
namespace {

const char* kUsageText =
    "usage: mivra-tool frame encode --address AA:BB:CC:DD:EE:FF --token T B0,B1,...\n"
    "       mivra-tool frame decode --address AA:BB:CC:DD:EE:FF --token T \"HH HH ... (20 bytes)\"\n"
    "T is decimal or 0x-hexadecimal (0 to 65535): the token the command carries; an answer to it\n"
    "carries T + 1. Command bytes are decimal (0 to 255), as many as given, the rest 0.";

// Accepts a text only if all of it is a number from 0 to max: "0x1F" gives 31, while "12 ", "-1"
// and an empty text give nothing. A bare "0x" is too short for the prefix test, is read as decimal
// and fails at the x. A number too large for long is reported through ec.
std::optional<long> number(const std::string& text, long max) {
    long v = 0;
    int base = 10;
    std::string_view s = text;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0 || v > max) return std::nullopt;
    return v;
}

std::string hexLine(const Frame& f) { return toHexText(f); }

// Returns kUsage so that callers can report and leave in one statement.
int usage(const std::string& why) {
    std::cerr << "frame: " << why << "\n" << kUsageText << "\n";
    return kUsage;
}

int encode(const FrameKey& key, int token, const std::string& bytes) {
    Frame plain{};
    std::size_t i = 0;
    std::stringstream in(bytes);
    std::string item;
    while (std::getline(in, item, ',')) {
        // Tested before the write, so a 21st item is refused and plain[i++] stays inside the
        // frame. An empty item, as in "1,,2", is refused by number.
        if (i >= kFrameSize) return usage("more than 20 command bytes");
        const auto b = number(item, 255);
        if (!b) return usage("not a byte value: \"" + item + "\"");
        plain[i++] = static_cast<std::uint8_t>(*b);
    }
    if (i == 0) return usage("no command bytes");
    const Frame wire = encodeCommand(plain, token, key);
    std::cout << "code " << hexByte(plain[frame_offset::kCode]) << "\n";
    std::cout << "token " << token << "\n";
    std::cout << "check byte " << hexByte(key.checkByte) << "\n";
    std::cout << "plain " << hexLine(plain) << "\n";
    std::cout << "wire " << hexLine(wire) << "\n";
    std::cout << "crc " << hexByte(wire[frame_offset::kCrcHigh]) << hexByte(wire[frame_offset::kCrcLow]) << "\n";
    // Has to stay the last line printed, since that is where a user looks for the text to hand to
    // Write.
    std::cout << toDecimalText(wire) << "\n";
    return kOk;
}

// Only a text of the wrong form ends the run early. After that each check prints its verdict even
// if one before it failed, so one run shows everything that is wrong with an answer.
int decode(const FrameKey& key, int token, const std::string& hex) {
    const auto wire = parseHexFrame(hex);
    if (!wire) {
        std::cout << "form failed: not 20 two-digit hexadecimal bytes separated by single blanks\n";
        return kCheckFailed;
    }
    // The CRC verdict is the extension's on the phone; here we make it ourselves.
    const bool crc = crcMatches(*wire);
    std::cout << "crc " << (crc ? "ok" : "failed") << "\n";
    // The CRC was tested on the bytes as received. The checks from here on need the plain bytes,
    // which scramble with the same key brings back.
    const Frame plain = scramble(*wire, key.key);
    // Only the upper four bits of the check byte are compared: 0xA7 >> 4 is 10, which matches a
    // checkNibble of 10.
    const bool nibble = (plain[frame_offset::kCheck] >> 4) == key.checkNibble();
    std::cout << "check nibble " << (nibble ? "ok" : "failed") << " (" << (plain[frame_offset::kCheck] >> 4)
              << ", expected " << static_cast<int>(key.checkNibble()) << ")\n";
    // A code of 0 marks an error frame, whose bytes 3 and 4 are then printed as command and error.
    const bool errorFrame = plain[frame_offset::kCode] == 0;
    std::cout << "error code " << (errorFrame ? "failed: error frame" : "ok") << "\n";
    if (errorFrame)
        std::cout << "error command " << hexByte(plain[3]) << " error " << hexByte(plain[4]) << "\n";
    TokenCounter counter;
    // Set to the token the command carried, so for token 7 the answer has to carry 8. lastExpected
    // is read only after check has run.
    counter.set(token);
    const bool tokenOk = counter.check(tokenOf(plain));
    std::cout << "token " << (tokenOk ? "ok" : "failed") << " (" << tokenOf(plain) << ", expected "
              << counter.lastExpected() << ")\n";
    std::cout << "plain " << hexLine(plain) << "\n";
    return crc && nibble && !errorFrame && tokenOk ? kOk : kCheckFailed;
}

int run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    std::string address, tokenText;
    if (args.empty()) return usage("encode or decode?");
    const std::string mode = args[0];
    args.erase(args.begin());
    if (!takeOption(args, "--address", address)) return usage("--address is missing");
    if (!takeOption(args, "--token", tokenText)) return usage("--token is missing");
    const FrameKey key = frameKeyFor(address);
    if (!key.valid) return usage("not an address: \"" + address + "\"");
    const auto token = number(tokenText, 0xFFFF);
    if (!token) return usage("not a token: \"" + tokenText + "\"");
    // takeOption has taken the options out by now, so they may stand before or after the frame
    // text, and just that one argument may be left.
    if (args.size() != 1) return usage("one frame argument expected");
    if (mode == "encode") return encode(key, static_cast<int>(*token), args[0]);
    if (mode == "decode") return decode(key, static_cast<int>(*token), args[0]);
    return usage("unknown mode \"" + mode + "\"");
}

Registrar registrar{Command{"frame", "encode a device command or check a device answer", kUsageText, run}};

}  // namespace
}  // namespace mivra::tool
