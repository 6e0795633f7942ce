#pragma once
// The CRC-16 of the therapy device's 20-byte frames, shared by the radio (its verdict on
// each notification) and the device protocol (the CRC it puts on each command).
//
// The register starts at 0x1D0F. For each byte, eight times: when the byte's lowest bit
// differs from the register's, shift the register right by one and XOR 0x1021 into it,
// otherwise only shift it; then shift the byte right. No final XOR. The polynomial is XORed
// in unreflected although the register shifts right, so this is neither CRC-16/CCITT nor its
// reflected form: "abc" gives 0x0C0C, 18 zero bytes give 0x042A.

#include <cstddef>
#include <cstdint>
#include <span>

namespace mivra::crc16 {

constexpr std::uint16_t kInitial = 0x1D0F;
constexpr std::uint16_t kPolynomial = 0x1021;

// A frame: bytes 0 to 17 are covered, byte 18 holds the CRC's high byte, byte 19 its low byte.
constexpr std::size_t kFrameBytes = 20;
constexpr std::size_t kCoveredBytes = 18;
constexpr std::size_t kCrcHigh = 18;
constexpr std::size_t kCrcLow = 19;

// One byte into the register; answers the new register.
std::uint16_t step(std::uint8_t byte, std::uint16_t reg);
std::uint16_t compute(std::span<const std::uint8_t> bytes, std::uint16_t reg = kInitial);

// Writes the CRC over bytes 0 to 17 into bytes 18 and 19; false (and nothing written) for a
// span that is not 20 bytes long.
bool putFrameCrc(std::span<std::uint8_t> frame);
// True when the frame is 20 bytes long and bytes 18 and 19 hold the CRC over bytes 0 to 17.
bool frameCrcOk(std::span<const std::uint8_t> frame);

}  // namespace mivra::crc16
