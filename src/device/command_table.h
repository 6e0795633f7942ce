#pragma once
// The command table: every command the device knows, as a label and a template frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/frame.h"

namespace mivra {

// Command codes.
namespace code {
inline constexpr std::uint8_t kFehler = 0x00;
inline constexpr std::uint8_t kEchoPing = 0x01;
inline constexpr std::uint8_t kReadStatusBle = 0x02;
inline constexpr std::uint8_t kReadMesswerte = 0x03;
inline constexpr std::uint8_t kReadParameter = 0x04;
inline constexpr std::uint8_t kWriteParameter = 0x05;
inline constexpr std::uint8_t kStartGenerator = 0x06;
inline constexpr std::uint8_t kStopGenerator = 0x07;
inline constexpr std::uint8_t kHaltGenerator = 0x08;
inline constexpr std::uint8_t kWeiterGenerator = 0x09;
inline constexpr std::uint8_t kResetGenerator = 0x0A;
inline constexpr std::uint8_t kVersionGenerator = 0x0B;
inline constexpr std::uint8_t kInkrement = 0x0C;
inline constexpr std::uint8_t kDekrement = 0x0D;
inline constexpr std::uint8_t kLesenRauschBit = 0x0E;
inline constexpr std::uint8_t kLesenEgg = 0x0F;
inline constexpr std::uint8_t kSchreibenEeprom = 0x10;
inline constexpr std::uint8_t kLesenEeprom = 0x11;
inline constexpr std::uint8_t kSchreibenStep = 0x12;
inline constexpr std::uint8_t kLesenStep = 0x13;
inline constexpr std::uint8_t kLesenCompliance = 0x14;
inline constexpr std::uint8_t kInitCompliance = 0x15;
inline constexpr std::uint8_t kWriteStatusBle = 0xFE;
inline constexpr std::uint8_t kBleDisconnect = 0x67;
inline constexpr std::uint8_t kBlePowerOff = 0x6E;
}  // namespace code

// Labels of the commands the engine sends.
namespace label {
inline const std::string kReadMesswerte = "Read Messwerte";
inline const std::string kWriteParameter = "Write Parameter";
inline const std::string kStartGenerator = "Start Generator";
inline const std::string kStopGenerator = "Stop Generator";
inline const std::string kHaltGenerator = "Halt Generator";
inline const std::string kWeiterGenerator = "Weiter Generator";
inline const std::string kVersionGenerator = "Version Generatorkontroller";
inline const std::string kInkrement = "Inkrement Intensität";
inline const std::string kDekrement = "Dekrement Intensität";
inline const std::string kLesenRauschBit = "Lesen Rausch Bit";
inline const std::string kSchreibenEeprom = "Schreiben EEprom";
inline const std::string kLesenEeprom = "Lesen EEprom";
inline const std::string kSchreibenStep = "Schreiben Sequenz Step";
inline const std::string kBleDisconnect = "BLE Disconnect";
inline const std::string kBlePowerOff = "BLE Power Off";
}  // namespace label

// Layout of the step frame ("Schreiben Sequenz Step"); every byte not named is 0.
namespace step_offset {
inline constexpr std::size_t kNumberLow = 3;   // step number mod 256
inline constexpr std::size_t kM = 4, kS = 5, kI = 6;
inline constexpr std::size_t kNumberHigh = 7;  // step number div 256
inline constexpr std::size_t kF = 8;           // frequency, low three bytes, big-endian
inline constexpr int kFBytes = 3;
inline constexpr std::size_t kD = 11;          // duration, low two bytes, big-endian
inline constexpr int kDBytes = 2;
inline constexpr std::size_t kGesamtCrc = 13;  // the sequence's check value, last step only
inline constexpr int kGesamtCrcBytes = 2;
}  // namespace step_offset

// The EEPROM frames ("Lesen EEprom", "Schreiben EEprom") and the two blocks of the old
// generator firmware's programme record. Byte 16 is data here, not a phase byte.
namespace eeprom {
inline constexpr std::size_t kAddress = 4;   // block address, in the read frame and its answer
inline constexpr int kBlock1 = 32, kBlock2 = 44;
inline constexpr std::size_t kData = 5;      // a block's twelve bytes: bytes 5 to 16
inline constexpr std::size_t kBlockSize = 12;
inline constexpr std::size_t kCopyFirst = 3, kCopyLast = 16;  // a write frame takes bytes 3-16 of a block as read
inline constexpr std::size_t kProgByte = 6;  // programme number: low byte in block 1, high byte in block 2
inline constexpr std::size_t kCrcHigh = 7, kCrcLow = 8;  // the record's check value, in block 2
// Generator firmware up to this version keeps programme numbers of 256 and more in its EEPROM.
inline constexpr int kFirmwareMax = 227;
}  // namespace eeprom

struct CommandRow {
    std::string label;
    Frame frame{};
};

// The 25 rows in table order. Each engine keeps its own copy, since the engine writes
// token, check byte and phase into the templates it sends.
class CommandoArray {
public:
    CommandoArray();

    const std::vector<CommandRow>& rows() const { return rows_; }
    // The template of the row with that label, or nothing.
    Frame* byLabel(const std::string& label);
    const CommandRow* byCode(std::uint8_t code) const;
    // The row's template as a fresh copy; an all-zero frame when no row has the label.
    Frame getCommandDataArray(const std::string& label) const;

    // The codes of the rows in table order: 0 to 21, 254, 103, 110.
    static const std::vector<std::uint8_t>& CommandoIndex();
    // A two-phase command has 1 in byte 16 of its template.
    static bool isTwoPhase(std::uint8_t code);

private:
    std::vector<CommandRow> rows_;
};

}  // namespace mivra
