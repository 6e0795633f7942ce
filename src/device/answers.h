#pragma once
// Parsing of checked, unscrambled device answers: the phase class, the measured
// values of "Read Messwerte", the compliance values of "Start Generator", the step
// count of "Write Parameter" and the random text of "Lesen Rausch Bit".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/parameter_row.h"
#include "device/frame.h"

namespace mivra {

// How an answer is handled, by the phase class of its command and its byte 16.
enum class AnswerKind {
    Plain,            // a single command's answer, or a two-phase answer with byte 16 0
    FirstTaken,       // two-phase, byte 16 2: send the second phase
    SecondDone,       // two-phase, byte 16 4: the command is done
    UnexpectedPhase,  // two-phase, any other byte 16
};
AnswerKind sortAnswer(const Frame& answer);

// Indexes of the measured-value record.
namespace messwert {
inline constexpr int kImpedanz = 0;          // contact
inline constexpr int kRestzeit = 1;          // remaining treatment time, seconds (bytes 5, 6)
inline constexpr int kGeneratorStatus = 2;   // lowest two bits: 0 idle, 3 halted
inline constexpr int kAmplitude = 3;         // intensity
inline constexpr int kProgrammNr = 4;
inline constexpr int kByte9 = 5;             // duration of the programme in minutes
inline constexpr int kAkku = 6;              // battery; above 100 while charging
inline constexpr int kFrequenz = 7;          // hertz (real)
inline constexpr int kBytes13_12 = 8;
inline constexpr int kByte12 = 9;
inline constexpr int kCount = 10;
}  // namespace messwert

// Byte positions of the measured-value answer.
namespace messwert_offset {
inline constexpr std::size_t kImpedanzHigh = 3, kImpedanzLow = 4;
inline constexpr std::size_t kRestHigh = 5, kRestLow = 6;
inline constexpr std::size_t kStatus = 7, kAmplitude = 8, kDauerMinuten = 9;
inline constexpr std::size_t kProgrammLow = 10, kAkku = 11, kByte12 = 12;
inline constexpr std::size_t kProgHighFreqTop = 13;  // high nibble: programme bits 8-11; low: frequency bits 24-27
inline constexpr std::size_t kFreq2 = 14, kFreq1 = 15, kFreq0 = 16;
}  // namespace messwert_offset

using Messwerte = std::array<double, messwert::kCount>;
Messwerte parseMesswerte(const Frame& answer);

// Byte positions of the "Start Generator" answer.
namespace compliance_offset {
inline constexpr std::size_t kTreatments = 3;   // 2 bytes, base 255
inline constexpr std::size_t kMinutes = 5;      // 4 bytes, base 255
inline constexpr std::size_t kDose = 9;         // 4 bytes, base 255
inline constexpr std::size_t kDay = 13, kMonth = 14, kYear = 15;
}  // namespace compliance_offset

// Seven values; index 3 is not set (NaN).
std::vector<double> parseCompliance(const Frame& answer);

// The step count of the answer to the parameter frame (parameter_offset, bytes 11 and 12).
int stepCount(const Frame& parameterAnswer);

// Byte positions of the answers to "Inkrement Intensität" and "Dekrement Intensität".
namespace intensity_offset {
inline constexpr std::size_t kIntensity = 3;  // the intensity the change leads to
}  // namespace intensity_offset

// The random text from the answer to "Lesen Rausch Bit" and the 17-character address.
std::string randomText(const Frame& answer, const std::string& address);

}  // namespace mivra
