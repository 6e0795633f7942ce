// The frame codec byte for byte, with no radio.
#include <gtest/gtest.h>

#include <cmath>

#include "device/answers.h"
#include "device/command_table.h"
#include "device/frame.h"
#include "platform/crc16.h"

namespace mivra {
namespace {

// Pins the frame codec with fixed byte vectors: checksum, key derivation, command encoding, answer
// decoding, token counting and the parsing of answer fields. A command passes through token, check
// byte, scrambling and finally CRC; an answer takes the reverse path, and its token is compared
// only once unpacking has succeeded. The tests share nothing but the address below and the frame
// builders, so each one makes its own key and its own counter, which must be restarted or set
// before use.
constexpr const char* kAddress = "C4:7F:51:0A:23:9E";

// Bytes not listed stay zero, so a test names only the leading bytes it cares about. The list must
// not be longer than a frame.
Frame frameOf(std::initializer_list<int> bytes) {
    Frame f{};
    std::size_t i = 0;
    for (int b : bytes) f[i++] = static_cast<std::uint8_t>(b);
    return f;
}

TEST(Crc16, KnownVectors) {
    const std::uint8_t abc[] = {97, 98, 99};
    EXPECT_EQ(crc16::compute(abc), 0x0C0C);
    const std::uint8_t zeros[18] = {};
    // Eighteen bytes is the part of a frame that the CRC covers; the CRC itself sits in bytes 18
    // and 19.
    EXPECT_EQ(crc16::compute(zeros), 0x042A);
    // One byte at a time gives the same register.
    std::uint16_t r = kCrcStart;
    // The byte goes first and the running register second. Starting from kCrcStart and feeding
    // each result back must equal compute() over the whole buffer.
    for (auto b : abc) r = crc_calc16(b, r);
    EXPECT_EQ(r, 0x0C0C);
}

TEST(FrameKey, FromAddress) {
    // The last address byte gives the first key byte: 0x9E complemented is 0x61, and with its
    // nibbles exchanged 0x16.
    const FrameKey k = frameKeyFor(kAddress);
    ASSERT_TRUE(k.valid);
    // Complemented, nibble-exchanged address bytes, in reverse order.
    EXPECT_EQ(k.key, (std::array<std::uint8_t, 6>{0x16, 0xCD, 0x5F, 0xEA, 0x08, 0xB3}));
    EXPECT_EQ(k.checkByte, 0x80);
    EXPECT_EQ(frameKeyFor("c4:7f:51:0a:23:9e").key, k.key);
    // Refused are an empty text, five bytes instead of six, a wrong separator and a digit that is
    // not hexadecimal. Callers must look at valid before they use the key.
    for (const char* bad : {"", "C4:7F:51:0A:23", "C4-7F-51-0A-23-9E", "G4:7F:51:0A:23:9E"})
        EXPECT_FALSE(frameKeyFor(bad).valid) << bad;
}

TEST(FrameEncode, KnownCommandByteForByte) {
    const FrameKey k = frameKeyFor(kAddress);
    Frame plain = frameOf({6});
    const Frame wire = encodeCommand(plain, 0x0010, k);
    // Each byte is XORed with the key, which repeats every six bytes: 6 ^ 0x16 = 16 at byte 0,
    // token byte 0x10 ^ 0x5F = 79 at byte 2, check byte 0x80 ^ 0xB3 = 51 at byte 17. The last two
    // bytes are the CRC.
    EXPECT_EQ(toDecimalText(wire), "16,205,79,234,8,179,22,205,95,234,8,179,22,205,95,234,8,51,15,251");
    // The caller's frame carries the token and the check byte, not the CRC.
    EXPECT_EQ(plain[1], 0x00);
    EXPECT_EQ(plain[2], 0x10);
    EXPECT_EQ(plain[17], 0x80);
    EXPECT_EQ(plain[18], 0);

    // Encoding overwrites bytes 1, 2 and 17 whatever the caller put there: the 15 at the end is
    // replaced by the check byte, so byte 17 goes out as 51 again.
    Frame row = frameOf({5, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    EXPECT_EQ(toDecimalText(encodeCommand(row, 0x1234, k)),
              "19,223,107,235,10,176,18,200,89,237,0,186,28,198,83,231,6,51,26,129");
}

TEST(FrameEncode, AllZeroCommandShowsTheKeyWherePlainIsZero) {
    const FrameKey k = frameKeyFor(kAddress);
    Frame plain{};
    const Frame wire = encodeCommand(plain, 0, k);
    for (std::size_t i = 3; i < 16; ++i) EXPECT_EQ(wire[i], k.key[i % 6]) << i;
    // The CRC is verified on the scrambled bytes, so it can be checked without knowing the key.
    EXPECT_TRUE(crcMatches(wire));
}

TEST(FrameEncode, RawFormHasNoCheckByteAndNoScrambling) {
    Frame plain = frameOf({3});
    const Frame wire = encodeRaw(plain, 0x0102);
    EXPECT_EQ(wire[0], 3);
    EXPECT_EQ(wire[1], 1);
    EXPECT_EQ(wire[2], 2);
    EXPECT_EQ(wire[17], 0);
    EXPECT_TRUE(crcMatches(wire));
}

// An answer as the device would send it: plain bytes protected with the key.
std::string answerHex(Frame plain, int token, const FrameKey& k, std::uint8_t checkByte) {
    // Token and check byte must be in place before scrambling, and the CRC must come last because
    // it covers the scrambled bytes. In any other order the answer would fail for a reason the row
    // did not intend.
    patchToken(plain, token);
    plain[17] = checkByte;
    Frame wire = scramble(plain, k.key);
    masterCrcArray(wire);
    return toHexText(wire);
}

TEST(FrameDecode, ChecksInOrderAndTheTokenAfterEach) {
    const FrameKey k = frameKeyFor(kAddress);
    struct Row {
        const char* name;
        bool crc;
        std::uint8_t code;
        std::uint8_t checkByte;
        int tokenOffset;  // against the expected token
        AnswerError error;
        int tokenAfter;   // counter after the answer, from TOKENSTART
    };
    // Each bad row breaks one thing only. 0x8F passes and 0x90 fails because just the high nibble
    // of the check byte is compared. The "crc verdict" row carries a correct CRC and is still
    // refused, so the flag passed in decides.
    const Row rows[] = {
        {"good", true, 0x0B, 0x80, 0, AnswerError::None, 2},
        {"low nibble free", true, 0x0B, 0x8F, 0, AnswerError::None, 2},
        {"crc verdict", false, 0x0B, 0x80, 0, AnswerError::CrcVerdict, 0},
        {"check nibble", true, 0x0B, 0x90, 0, AnswerError::CheckNibble, 0},
        {"error frame", true, 0x00, 0x80, 0, AnswerError::ErrorFrame, 0},
        {"token", true, 0x0B, 0x80, 2, AnswerError::Token, 1},
    };
    for (const auto& r : rows) {
        TokenCounter tokens;
        tokens.restart();
        const std::string hex = answerHex(frameOf({r.code, 0, 0, 0xE5}), TOKENSTART + 1 + r.tokenOffset, k,
                                          r.checkByte);
        const UnpackedAnswer u = unpackAnswer(r.crc, hex, k);
        AnswerError e = u.error;
        // The token is checked only after a clean unpack, so the earlier errors leave the counter
        // where it was (0). A good answer moves it by 2, a wrong token by 1.
        if (e == AnswerError::None && !tokens.check(tokenOf(u.plain))) e = AnswerError::Token;
        EXPECT_EQ(e, r.error) << r.name;
        EXPECT_EQ(tokens.value(), TOKENSTART + r.tokenAfter) << r.name;
        if (r.error == AnswerError::None) {
            EXPECT_EQ(u.plain[3], 0xE5) << r.name;
        }
    }
}

TEST(FrameDecode, MalformedHexIsRefused) {
    const FrameKey k = frameKeyFor(kAddress);
    // The CRC flag is true throughout, so the refusal comes from the text alone: empty, too short,
    // not hexadecimal, or two spaces between bytes.
    for (const char* bad : {"", "00 01", "0B 00 11 zz 00 00 00 00 00 00 00 00 00 00 00 00 00 80 00 00",
                            "0B  00 11 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 00 00"})
        EXPECT_EQ(unpackAnswer(true, bad, k).error, AnswerError::Malformed) << bad;
}

TEST(TokenCounter, MismatchLeavesAnOddCounterThatTheNextAnswerFollows) {
    TokenCounter t;
    t.restart();
    // The counter expects its own value plus one. A mismatch still moves it by one, so the next
    // expected answer is TOKENSTART + 2, and a match then adds two.
    EXPECT_FALSE(t.check(TOKENSTART + 3));
    EXPECT_EQ(t.value(), TOKENSTART + 1);  // the next command carries this odd token
    EXPECT_TRUE(t.check(TOKENSTART + 2));
    EXPECT_EQ(t.value(), TOKENSTART + 3);
}

TEST(TokenCounter, AGivenUpFrameLeavesItsTokenAndItsLateAnswerMovesNothing) {
    TokenCounter t;
    t.restart();
    // Giving up moves the counter on by two and remembers the token the late answer would carry,
    // here TOKENSTART + 1, so that it can be told from the answer to the next command.
    t.giveUp(TOKENSTART);  // no answer came
    EXPECT_EQ(t.value(), TOKENSTART + 2);  // the next command goes with a fresh token
    EXPECT_TRUE(t.stale(TOKENSTART + 1));
    EXPECT_FALSE(t.stale(TOKENSTART + 3));  // the answer now expected
    EXPECT_TRUE(t.check(TOKENSTART + 3));
    // A frame whose answer failed the token check already left its token behind.
    EXPECT_FALSE(t.check(TOKENSTART + 9));
    // The failed check moved the counter from TOKENSTART + 4 to + 5. It no longer stands at the
    // token given up, so giveUp must not advance it a second time.
    const int odd = t.value();
    t.giveUp(TOKENSTART + 4);
    EXPECT_EQ(t.value(), odd);
    // At the end of the range the fresh token wraps; a new connection forgets stale tokens.
    t.set(TOKENEND);
    t.giveUp(TOKENEND);
    EXPECT_EQ(t.value(), TOKENSTART);
    EXPECT_TRUE(t.stale(TOKENEND + 1));
    t.restart();
    EXPECT_FALSE(t.stale(TOKENEND + 1));
}

TEST(TokenCounter, WrapsPastTokenEnd) {
    TokenCounter t;
    t.set(TOKENEND);
    // The answer to the last command token lies one above TOKENEND and is still accepted; only the
    // step after it wraps. Both limits are even, so commands normally carry even tokens and
    // answers odd ones.
    EXPECT_TRUE(t.check(TOKENEND + 1));
    EXPECT_EQ(t.value(), TOKENSTART);
    static_assert(TOKENSTART % 2 == 0 && TOKENEND % 2 == 0 && TOKENEND > TOKENSTART);
    static_assert(TOKENEND + 1 <= 0xFFFF, "an answer's token must fit two bytes");
}

TEST(FrameEntries, NumbersAndDecimalTexts) {
    const Value row = Value::list({Value(5), Value("0"), Value("16"), Value(3.0), Value("x1"), Value(300)});
    const Frame f = frameFromEntries(row);
    EXPECT_EQ(f[0], 5);
    EXPECT_EQ(f[2], 16);
    EXPECT_EQ(f[3], 3);
    EXPECT_EQ(f[4], 0);   // not a decimal text
    EXPECT_EQ(f[5], 44);  // 300 keeps its low byte
    EXPECT_EQ(f[19], 0);  // missing entries
    std::array<int, kFrameSize> ints{};
    ints[10] = 257;
    EXPECT_EQ(frameFromEntries(ints)[10], 1);
}

TEST(CommandTable, RowsAndClasses) {
    CommandoArray t;
    EXPECT_EQ(t.rows().size(), 25u);
    EXPECT_EQ(CommandoArray::CommandoIndex().size(), 25u);
    EXPECT_EQ(CommandoArray::CommandoIndex()[22], 254);
    EXPECT_EQ(CommandoArray::CommandoIndex()[24], 110);
    EXPECT_EQ(t.getCommandDataArray("Echo/Ping")[13], 11);
    EXPECT_EQ(t.getCommandDataArray("Read-Status BLE")[3], 16);
    EXPECT_EQ(t.getCommandDataArray("Write-Status BLE")[3], 1);
    EXPECT_EQ(t.getCommandDataArray("Inkrement Intensität")[16], 1);
    // An unknown name gives an all-zero frame instead of an error, so a misspelt name shows only
    // in the bytes.
    EXPECT_EQ(t.getCommandDataArray("no such"), Frame{});
    EXPECT_TRUE(CommandoArray::isTwoPhase(0x0D));
    EXPECT_FALSE(CommandoArray::isTwoPhase(0x03));
}

// Byte 16 carries the phase, but it counts only for two-phase codes: 2 under code 0x03 is still a
// plain answer. Under a two-phase code 0 is plain, 2 and 4 are the two expected phases, and 7 is
// unexpected.
TEST(Answers, SortByPhaseClass) {
    EXPECT_EQ(sortAnswer(frameOf({0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})), AnswerKind::Plain);
    EXPECT_EQ(sortAnswer(frameOf({0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), AnswerKind::Plain);
    EXPECT_EQ(sortAnswer(frameOf({0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})), AnswerKind::FirstTaken);
    EXPECT_EQ(sortAnswer(frameOf({0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4})), AnswerKind::SecondDone);
    EXPECT_EQ(sortAnswer(frameOf({0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7})),
              AnswerKind::UnexpectedPhase);
}

TEST(Answers, MeasuredValues) {
    //                        code  tok      imp     rest    st  amp dur prog akku b12 b13 freq...
    Messwerte m = parseMesswerte(frameOf({3, 0, 0, 0x01, 0x02, 0x04, 0xB0, 7, 40, 20, 0x2C, 0x9C, 9, 0x10, 0, 0, 5}));
    EXPECT_EQ(m[0], 258);
    EXPECT_EQ(m[1], 1200);
    EXPECT_EQ(m[2], 7);
    EXPECT_EQ(m[3], 40);
    EXPECT_EQ(m[4], 300);
    EXPECT_EQ(m[5], 20);
    EXPECT_EQ(m[6], 156);
    EXPECT_DOUBLE_EQ(m[7], 0.5);
    EXPECT_EQ(m[8], 256 * 0x10 + 9);
    EXPECT_EQ(m[9], 9);
    // Byte 13 is shared. With 0x15, its high nibble adds 256 to byte 10 (256 + 0x2C = 300), and
    // its low nibble 5 is the top of the frequency in tenths, hence 5 * 2^24 / 10. m[8] takes the
    // whole byte as its high part.
    m = parseMesswerte(frameOf({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0x15, 0, 0, 0}));
    EXPECT_EQ(m[4], 256 + 0x2C);
    EXPECT_DOUBLE_EQ(m[7], 5.0 * 16777216 / 10);
}

TEST(Answers, ComplianceInBase255) {
    const auto c = parseCompliance(frameOf({6, 0, 0, 1, 0, 0, 0, 1, 2, 0, 1, 0, 0, 31, 12, 26}));
    EXPECT_EQ(c[0], 31);
    EXPECT_EQ(c[1], 12);
    EXPECT_EQ(c[2], 26);
    // NaN never compares equal to itself, so this entry needs isnan.
    EXPECT_TRUE(std::isnan(c[3]));
    EXPECT_EQ(c[4], 255);
    // 1 * 255 + 2 = 257; in base 256 the same bytes would give 258.
    EXPECT_EQ(c[5], 257);
    EXPECT_EQ(c[6], 255.0 * 255 * 1);
}

TEST(Answers, StepCountAndRandomText) {
    // The low byte comes first here, 0x2C + 256 * 0x01 = 300, the opposite of the token's order.
    EXPECT_EQ(stepCount(frameOf({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01})), 300);
    // A byte with a hexadecimal letter contributes like 00; i = 0 uses character code 0.
    Frame a = frameOf({0x0E, 0, 0, 0x1A});
    const std::string addr = "C4:7F:51:0A:23:9E";
    Frame z = frameOf({0x0E, 0, 0, 0x00});
    EXPECT_EQ(randomText(a, addr), randomText(z, addr));
    // i = 0: c 0, a 0 gives "0"; i = 1: 'E' (69) XOR 0 = 69, read as hex 0x69 = 105.
    EXPECT_EQ(randomText(z, addr).substr(0, 4), "0105");
}

}  // namespace
}  // namespace mivra
