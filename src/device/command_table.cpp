/*
 * Builds the 25 command rows and finds them by label or by code. Every CommandoArray fills its own
 * rows from makeRows(), so a template changed through one table does not change in another. A
 * search walks the rows in table order and takes the first match; the fixed code list is drawn
 * from a fresh set of rows, not from a table in use.
 */
#include "device/command_table.h"

namespace mivra {

namespace {
Frame templateFor(std::uint8_t c) {
    Frame f{};
    f[frame_offset::kCode] = c;
    return f;
}

std::vector<CommandRow> makeRows() {
    // The lines after this list address rows by position. Positions 0 to 21 equal the command
    // code, but 22 holds code 254, 23 holds 103 and 24 holds 110. A row put in between would move
    // the payload and phase bytes onto other commands.
    std::vector<CommandRow> rows = {
        {"Fehler", templateFor(code::kFehler)},
        {"Echo/Ping", templateFor(code::kEchoPing)},
        {"Read-Status BLE", templateFor(code::kReadStatusBle)},
        {label::kReadMesswerte, templateFor(code::kReadMesswerte)},
        {"Read Parameter", templateFor(code::kReadParameter)},
        {label::kWriteParameter, templateFor(code::kWriteParameter)},
        {label::kStartGenerator, templateFor(code::kStartGenerator)},
        {label::kStopGenerator, templateFor(code::kStopGenerator)},
        {label::kHaltGenerator, templateFor(code::kHaltGenerator)},
        {label::kWeiterGenerator, templateFor(code::kWeiterGenerator)},
        {"Reset Generatorkontroller", templateFor(code::kResetGenerator)},
        {label::kVersionGenerator, templateFor(code::kVersionGenerator)},
        {label::kInkrement, templateFor(code::kInkrement)},
        {label::kDekrement, templateFor(code::kDekrement)},
        {label::kLesenRauschBit, templateFor(code::kLesenRauschBit)},
        {"Lesen Egg", templateFor(code::kLesenEgg)},
        {label::kSchreibenEeprom, templateFor(code::kSchreibenEeprom)},
        {label::kLesenEeprom, templateFor(code::kLesenEeprom)},
        {label::kSchreibenStep, templateFor(code::kSchreibenStep)},
        {"Lesen Sequenz Step", templateFor(code::kLesenStep)},
        {"Lesen Compliance", templateFor(code::kLesenCompliance)},
        {"Init Compliance", templateFor(code::kInitCompliance)},
        {"Write-Status BLE", templateFor(code::kWriteStatusBle)},
        {label::kBleDisconnect, templateFor(code::kBleDisconnect)},
        {label::kBlePowerOff, templateFor(code::kBlePowerOff)},
    };
    // Echo/Ping carries 1, 2, 3 ... 11 in bytes 3 to 13.
    for (std::uint8_t i = 0; i < 11; ++i) rows[1].frame[frame_offset::kPayload + i] = i + 1;
    rows[2].frame[frame_offset::kPayload] = 16;   // Read-Status BLE
    rows[22].frame[frame_offset::kPayload] = 1;   // Write-Status BLE
    rows[12].frame[frame_offset::kPhase] = 1;     // the two intensity commands are two-phase
    rows[13].frame[frame_offset::kPhase] = 1;
    return rows;
}
}  // namespace

CommandoArray::CommandoArray() : rows_(makeRows()) {}

// Hands out the row's own frame, so a write through the pointer changes this table;
// getCommandDataArray() gives a copy instead.
Frame* CommandoArray::byLabel(const std::string& label) {
    for (auto& r : rows_)
        if (r.label == label) return &r.frame;
    return nullptr;
}

const CommandRow* CommandoArray::byCode(std::uint8_t c) const {
    for (const auto& r : rows_)
        if (r.frame[frame_offset::kCode] == c) return &r;
    return nullptr;
}

Frame CommandoArray::getCommandDataArray(const std::string& label) const {
    for (const auto& r : rows_)
        if (r.label == label) return r.frame;
    // The same bytes as the "Fehler" template, so a caller cannot tell an unknown label from that
    // command by the frame.
    return Frame{};
}

const std::vector<std::uint8_t>& CommandoArray::CommandoIndex() {
    // Built once, on the first call; later calls return the same list.
    static const std::vector<std::uint8_t> index = [] {
        std::vector<std::uint8_t> v;
        for (const auto& r : makeRows()) v.push_back(r.frame[frame_offset::kCode]);
        return v;
    }();
    return index;
}

bool CommandoArray::isTwoPhase(std::uint8_t c) {
    return c == code::kInkrement || c == code::kDekrement;
}

}  // namespace mivra
