#pragma once
// The layout of a programme's "Write Parameter" frame (command code 5), named once for the
// catalogue store that builds it, the connection screen that completes it, the device engine
// that sends it and the simulated device that reads it.
//
// The device answers the frame with the same layout, the step count included.

#include <array>
#include <cstddef>

namespace mivra {

namespace parameter_offset {
inline constexpr std::size_t kCode = 0;            // 5
inline constexpr std::size_t kForm = 3;            // current form (Stromform)
inline constexpr std::size_t kAmplitude = 4;       // starting intensity
inline constexpr std::size_t kFrequency = 5;       // 4 bytes, most significant first: tenths of a hertz
inline constexpr std::size_t kFrequencyBytes = 4;  // (only the low nibble of byte 5 once completed)
inline constexpr std::size_t kProgHighNibble = 5;  // high nibble: programme number bits 8-11 (completed)
inline constexpr std::size_t kMinutes = 9;         // duration in minutes
inline constexpr std::size_t kProgLow = 10;        // programme number, low byte
inline constexpr std::size_t kStepsLow = 11, kStepsHigh = 12;  // step count of a step programme
inline constexpr std::size_t kDay = 13, kMonth = 14, kYear = 15;  // UTC start date, or 0
}  // namespace parameter_offset

// The code of the "Write Parameter" command, byte 0 of the row.
inline constexpr int kWriteParameterCode = 5;

// Completes a row as the connection screen does: the programme number's low byte into byte
// 10 and its bits 8 to 11 into the high nibble of byte 5 (the low nibble keeps the frequency's
// top bits), the step count into bytes 11 (low) and 12 (high). Works on the catalogue's row of
// whole numbers and on a frame of bytes alike.
template <typename Row>
void completeParameterRow(Row& row, int programme, int steps) {
    using Entry = typename Row::value_type;
    namespace o = parameter_offset;
    row[o::kCode] = static_cast<Entry>(kWriteParameterCode);
    row[o::kProgLow] = static_cast<Entry>(programme & 0xFF);
    row[o::kProgHighNibble] =
        static_cast<Entry>((((programme >> 8) & 0x0F) << 4) | (static_cast<int>(row[o::kProgHighNibble]) & 0x0F));
    row[o::kStepsLow] = static_cast<Entry>(steps % 256);
    row[o::kStepsHigh] = static_cast<Entry>((steps / 256) % 256);
}

}  // namespace mivra
