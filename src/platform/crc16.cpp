/*
 * Runs bytes through a bitwise CRC register and uses the result to seal or verify a frame. Writing
 * and checking share compute and the same byte positions, so a sealed frame verifies.
 */
#include "platform/crc16.h"

namespace mivra::crc16 {

std::uint16_t step(std::uint8_t byte, std::uint16_t reg) {
    for (int bit = 0; bit < 8; ++bit) {
        // Compared before either value shifts, since the shift discards both lowest bits.
        const bool differ = ((byte ^ reg) & 1) != 0;
        reg = static_cast<std::uint16_t>(reg >> 1);
        if (differ) reg ^= kPolynomial;
        byte = static_cast<std::uint8_t>(byte >> 1);
    }
    return reg;
}

// Passing an earlier result as reg continues that computation over further bytes.
std::uint16_t compute(std::span<const std::uint8_t> bytes, std::uint16_t reg) {
    for (std::uint8_t b : bytes) reg = step(b, reg);
    return reg;
}

bool putFrameCrc(std::span<std::uint8_t> frame) {
    if (frame.size() != kFrameBytes) return false;
    const std::uint16_t crc = compute(frame.first(kCoveredBytes));
    // High byte first: 0x042A is stored as 0x04, then 0x2A.
    frame[kCrcHigh] = static_cast<std::uint8_t>(crc >> 8);
    frame[kCrcLow] = static_cast<std::uint8_t>(crc & 0xFF);
    return true;
}

bool frameCrcOk(std::span<const std::uint8_t> frame) {
    if (frame.size() != kFrameBytes) return false;
    const std::uint16_t crc = compute(frame.first(kCoveredBytes));
    return frame[kCrcHigh] == (crc >> 8) && frame[kCrcLow] == (crc & 0xFF);
}

}  // namespace mivra::crc16
