#pragma once
// The measured values of an answer to "Read Messwerte" as the connection screen and the
// controller read them: ten numbers from the answer's 20 bytes (two-digit hexadecimal texts,
// byte 0 first).
//
//   0 contact value (impedance)      1 remaining treatment time, seconds
//   2 generator status (byte 7 AND 7: bits 0-1 give 0 idle, 1 running, 3 halted; 4 just ended)
//   3 intensity                      4 programme number (byte 10, high nibble of byte 13)
//   5 duration in minutes            6 battery (above 100 while charging)
//   7 frequency in Hz, with its fraction (low nibble of byte 13 and bytes 14-16, tenths)
//   8 bytes 13 and 12                9 progress in percent (byte 12, unsigned as decoded)

#include <string>
#include <vector>

#include "device/answers.h"

namespace mivra {

namespace messwert {
inline constexpr int kStatusMask = 7;      // of byte 7
inline constexpr int kRunBits = 3;         // status AND 3
inline constexpr int kStatusIdle = 0;
inline constexpr int kStatusHalted = 3;
}  // namespace messwert

// A byte missing from the list or not a hexadecimal text reads as 0.
Messwerte readMesswerteFormatiert(const std::vector<std::string>& bytes);

// The bytes of an answer from its hexadecimal texts, with the same rule.
Frame frameFromHexTexts(const std::vector<std::string>& bytes);

}  // namespace mivra
