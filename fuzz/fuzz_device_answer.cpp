// A device answer as the Bluetooth core hands it to the engine: the extension's CRC verdict
// and the answer's hexadecimal text, then the parsers of each answer's layout.
#include "device/answers.h"
#include "device/frame.h"
#include "fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mivra;
    if (size == 0) return 0;
    static const std::string kAddress = "0A:1B:2C:3D:4E:5F";
    static const FrameKey key = frameKeyFor(kAddress);
    // First byte: the CRC verdict; the rest: the answer's text.
    const bool crcVerdict = data[0] & 1;
    const std::string_view text = fuzz::bytesOf(data + 1, size - 1);
    const UnpackedAnswer unpacked = unpackAnswer(crcVerdict, text, key);
    // Every layout is read from any frame that passed, and from the raw bytes as well.
    std::vector<Frame> frames;
    if (unpacked.error == AnswerError::None) frames.push_back(unpacked.plain);
    if (size > kFrameSize) {
        Frame raw{};
        for (std::size_t i = 0; i < kFrameSize; ++i) raw[i] = data[1 + i];
        frames.push_back(raw);
    }
    for (const Frame& f : frames) {
        (void)sortAnswer(f);
        (void)parseMesswerte(f);
        (void)parseCompliance(f);
        (void)stepCount(f);
        (void)randomText(f, kAddress);
        TokenCounter tokens;
        (void)tokens.check(tokenOf(f));
        (void)crcMatches(f);
    }
    (void)parseHexFrame(text);
    (void)parseAddress(text);
    return 0;
}
