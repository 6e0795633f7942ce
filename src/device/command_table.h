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
