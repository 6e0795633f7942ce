#include "device/answers.h"

#include <cmath>
#include <limits>

#include "device/command_table.h"

namespace mivra {

AnswerKind sortAnswer(const Frame& answer) {
    if (!CommandoArray::isTwoPhase(answer[frame_offset::kCode])) return AnswerKind::Plain;
    switch (answer[frame_offset::kPhase]) {
        case phase::kSingle: return AnswerKind::Plain;
        case phase::kFirstTaken: return AnswerKind::FirstTaken;
        case phase::kSecondDone: return AnswerKind::SecondDone;
        default: return AnswerKind::UnexpectedPhase;
    }
}

Messwerte parseMesswerte(const Frame& b) {
    using namespace messwert_offset;
    Messwerte m{};
    m[messwert::kImpedanz] = 256.0 * b[kImpedanzHigh] + b[kImpedanzLow];
    m[messwert::kRestzeit] = 256.0 * b[kRestHigh] + b[kRestLow];
    m[messwert::kGeneratorStatus] = b[kStatus];
    m[messwert::kAmplitude] = b[kAmplitude];
    m[messwert::kProgrammNr] = b[kProgrammLow] + 256.0 * (b[kProgHighFreqTop] >> 4);
    m[messwert::kByte9] = b[kDauerMinuten];
    m[messwert::kAkku] = b[kAkku];
    const double tenths = (b[kProgHighFreqTop] & 0x0F) * 16777216.0 + b[kFreq2] * 65536.0 +
                          b[kFreq1] * 256.0 + b[kFreq0];
    m[messwert::kFrequenz] = tenths / 10.0;
    m[messwert::kBytes13_12] = 256.0 * b[kProgHighFreqTop] + b[kByte12];
    m[messwert::kByte12] = b[kByte12];
    return m;
}

namespace {
double base255(const Frame& b, std::size_t from, int count) {
    double v = 0;
    for (int i = 0; i < count; ++i) v = v * 255.0 + b[from + i];
    return v;
}
}  // namespace

std::vector<double> parseCompliance(const Frame& b) {
    using namespace compliance_offset;
    return {static_cast<double>(b[kDay]),
            static_cast<double>(b[kMonth]),
            static_cast<double>(b[kYear]),
            std::numeric_limits<double>::quiet_NaN(),
            base255(b, kTreatments, 2),
            base255(b, kMinutes, 4),
            base255(b, kDose, 4)};
}

int stepCount(const Frame& b) {
    return 256 * b[parameter_offset::kStepsHigh] + b[parameter_offset::kStepsLow];
}

std::string randomText(const Frame& answer, const std::string& address) {
    std::string out;
    for (int i = 0; i < 14; ++i) {
        // The byte's two hexadecimal digits read as a decimal number; a letter gives 0.
        const std::string hex = hexByte(answer[frame_offset::kPayload + i]);
        int a = 0;
        if (hex.find_first_not_of("0123456789") == std::string::npos) a = std::stoi(hex);
        const std::size_t pos = static_cast<std::size_t>(17 - i);
        const int c = pos < address.size() ? static_cast<unsigned char>(address[pos]) : 0;
        const int x = c ^ a;
        // The decimal digits of x read as a hexadecimal number.
        const int piece = std::stoi(std::to_string(x), nullptr, 16);
        out += std::to_string(piece);
    }
    return out;
}

}  // namespace mivra
