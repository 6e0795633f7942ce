// The measured-value decoder and the compliance record, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/compliance_record.h"
#include "service/measured_values.h"

namespace mivra::test {
namespace {

// A 20-byte answer of hexadecimal texts, all "00" but the bytes given.
std::vector<std::string> answer(std::initializer_list<std::pair<int, const char*>> bytes, const char* code = "03") {
    std::vector<std::string> out(20, "00");
    out[0] = code;
    for (const auto& [i, t] : bytes) out[static_cast<std::size_t>(i)] = t;
    return out;
}

TEST(MeasuredValues, ProgrammeNumberAndFrequencyShareByte13) {
    // The upper half of byte 13 extends the programme number: 0x50 gives 5 * 256 + 7 = 1287. The
    // lower half leads the frequency, counted in tenths: 0x0003E8 is 1000, hence 100.
    const auto m = readMesswerteFormatiert(answer({{10, "07"}, {13, "50"}, {14, "00"}, {15, "03"}, {16, "E8"}}));
    EXPECT_EQ(m[messwert::kProgrammNr], 5 * 256 + 7);
    EXPECT_DOUBLE_EQ(m[messwert::kFrequenz], 100);
    const auto n = readMesswerteFormatiert(answer({{10, "07"}, {13, "51"}, {14, "00"}, {15, "03"}, {16, "E8"}}));
    EXPECT_EQ(n[messwert::kProgrammNr], 1287);
    // With 0x51 only the lower half changes. It weighs 2 to the power 24, so the frequency rises
    // by 16777216 / 10 while the number stays 1287.
    EXPECT_DOUBLE_EQ(n[messwert::kFrequenz] - m[messwert::kFrequenz], 1677721.6);
}

TEST(MeasuredValues, FieldsOfOneReading) {
    // Two-byte values have the high byte first: 01 2C is 1 * 256 + 44 = 300. Byte 13 is left at
    // zero, so the value joined from bytes 13 and 12 equals byte 12 alone.
    const auto m = readMesswerteFormatiert(
        answer({{3, "00"}, {4, "1F"}, {5, "01"}, {6, "2C"}, {7, "0B"}, {8, "14"}, {9, "1E"}, {11, "6E"}, {12, "C8"}}));
    EXPECT_EQ(m[messwert::kImpedanz], 31);
    EXPECT_EQ(m[messwert::kRestzeit], 300);
    EXPECT_EQ(m[messwert::kGeneratorStatus], 3);  // 0x0B AND 7
    EXPECT_EQ(m[messwert::kAmplitude], 20);
    EXPECT_EQ(m[messwert::kByte9], 30);
    EXPECT_EQ(m[messwert::kAkku], 110);
    EXPECT_EQ(m[messwert::kByte12], 200);
    EXPECT_EQ(m[messwert::kBytes13_12], 200);
}

TEST(MeasuredValues, ShortOrBrokenBytesReadAsZero) {
    // The unreadable "zz" counts as zero and leaves 1F = 31 as the impedance. The list ends after
    // byte 4, so the frequency comes out as zero too.
    const auto m = readMesswerteFormatiert({"03", "00", "00", "zz", "1F"});
    EXPECT_EQ(m[messwert::kImpedanz], 31);
    EXPECT_EQ(m[messwert::kFrequenz], 0);
    // Three digits are not cut down to a byte: "1FF" gives 0, neither 0xFF nor 0x1F.
    EXPECT_EQ(frameFromHexTexts({"03", "1FF", "", "0x1"})[1], 0);
}

Frame startAnswer(int day, int month, int year) {
    Frame f{};
    f[0] = 6;
    // The figures tell base 255 from base 256: read in base 256 the same bytes would give 258, 256
    // and 65539.
    f[3] = 1, f[4] = 2;                       // 257 treatments
    f[5] = 0, f[6] = 0, f[7] = 1, f[8] = 0;   // 255 minutes
    f[9] = 0, f[10] = 1, f[11] = 0, f[12] = 3;  // 65,028 uA min
    // The casts keep the low eight bits, so the year has to be given with two digits.
    f[13] = static_cast<std::uint8_t>(day);
    f[14] = static_cast<std::uint8_t>(month);
    f[15] = static_cast<std::uint8_t>(year);
    return f;
}

TEST(ComplianceRecord, FieldsInBase255) {
    EXPECT_EQ(compliance::build(startAnswer(25, 12, 24), 12, "Schmerz", ""),
              "25/12/24/12/257/255/65028/Schmerz/MIV/AS");
}

TEST(ComplianceRecord, NoRecordWithoutADate) {
    // Each call sets just one part of the date to zero, so each part is shown to block the record
    // by itself.
    EXPECT_FALSE(compliance::build(startAnswer(0, 12, 24), 1, "x", "AS"));
    EXPECT_FALSE(compliance::build(startAnswer(25, 0, 24), 1, "x", "AS"));
    EXPECT_FALSE(compliance::build(startAnswer(25, 12, 0), 1, "x", "AS"));
}

TEST(ComplianceRecord, OriginIsAPlainTokenAndTheNameHasNoSeparator) {
    struct Row {
        const char* origin;
        const char* field;
    };
    // The rows cover an empty origin, a separator, a space, bytes outside ASCII, and the length
    // limit: 32 characters pass, 33 do not. A refused origin is replaced, not shortened.
    const Row rows[] = {
        {"AS", "AS"},
        {"", "AS"},
        {"partner.app_2-x", "partner.app_2-x"},
        {"a/b", "AS"},
        {"with space", "AS"},
        {"12345678901234567890123456789012", "12345678901234567890123456789012"},
        {"123456789012345678901234567890123", "AS"},
        {"caf\xC3\xA9", "AS"},
    };
    for (const auto& r : rows) {
        // The slash is handled differently in the two fields: it is taken out of the name, whose
        // remainder is kept, while an origin containing one is given up for "AS".
        const auto rec = compliance::build(startAnswer(1, 2, 3), 4, "Nacken/Schulter", r.origin);
        // Has to stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(rec);
        EXPECT_EQ(*rec, std::string("1/2/3/4/257/255/65028/NackenSchulter/MIV/") + r.field) << r.origin;
    }
}

}  // namespace
}  // namespace mivra::test
