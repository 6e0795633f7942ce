#include "sim/sim_device_scenario.h"

#include <QCoreApplication>
#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "catalogue/parameter_row.h"
#include "core/my_shared_object.h"
#include "device/bluetooth_core.h"
#include "device/command_table.h"
#include "device/device.h"
#include "native/zavude.h"
#include "platform/extension_context.h"
#include "platform/sim_radio.h"
#include "service/service_sym_handler.h"
#include "sim/sim_device.h"

namespace mivra::sim {

namespace {

class FixedCatalogue : public DeviceCatalogue {
public:
    StepSequence stepsForChannel(int kanal) override { return kanal == 2 ? stepsB : stepsA; }
    bool sentAdress(const std::string&, const std::string&) override { return true; }
    StepSequence stepsA, stepsB;
};

long wholeNumber(const pugi::xml_node& n, const char* child) {
    const char* text = n.child(child).text().as_string("0");
    return std::lround(std::strtod(text, nullptr));
}

// The row as the connection screen completes it: the programme number's low byte in byte
// 10 and its bits 8 to 11 in the high nibble of byte 5, the step count in bytes 11 and 12.
void complete(ScenarioProgramme& p) {
    completeParameterRow(p.row, p.number, static_cast<int>(p.steps.steps.size()));
}

std::string label(std::uint8_t c) {
    static const CommandoArray table;
    const CommandRow* row = table.byCode(c);
    return row ? row->label : "code " + hexByte(c);
}

}  // namespace

std::optional<ScenarioProgramme> readCatalogueProgramme(const std::string& path, int n, std::string* error) {
    pugi::xml_document doc;
    const auto loaded = doc.load_file(path.c_str());
    if (!loaded) {
        if (error) *error = "cannot read the catalogue " + path + ": " + loaded.description();
        return std::nullopt;
    }
    int i = 0;
    for (pugi::xml_node p = doc.document_element().child("programm"); p; p = p.next_sibling("programm"), ++i) {
        if (i != n) continue;
        ScenarioProgramme out;
        out.number = n;
        out.name = p.attribute("name").value();
        using namespace parameter_offset;
        out.row[kForm] = static_cast<std::uint8_t>(wholeNumber(p, "Stromform"));
        out.row[kAmplitude] = static_cast<std::uint8_t>(wholeNumber(p, "Amplitude"));
        const long tenths = std::lround(std::strtod(p.child("Frequenz").text().as_string("0"), nullptr) * 10);
        for (std::size_t b = 0; b < kFrequencyBytes; ++b)
            out.row[kFrequency + b] = static_cast<std::uint8_t>((tenths >> (8 * (kFrequencyBytes - 1 - b))) & 0xFF);
        out.row[kMinutes] = static_cast<std::uint8_t>(wholeNumber(p, "Dauer"));
        if (pugi::xml_node seq = p.child("Sequenzheader").child("Sequenz")) {
            out.steps.gesamtCrc = wholeNumber(seq, "GesamtCRC");
            for (pugi::xml_node s = seq.child("Step"); s; s = s.next_sibling("Step"))
                out.steps.steps.push_back({wholeNumber(s, "M"), wholeNumber(s, "S"), wholeNumber(s, "I"),
                                           wholeNumber(s, "F"), wholeNumber(s, "D")});
        }
        if (const char* ref = p.child("Ref").text().as_string(""); *ref) out.ref = ref;
        complete(out);
        return out;
    }
    if (error) *error = "the catalogue has no programme " + std::to_string(n) + " (it has " + std::to_string(i) + ")";
    return std::nullopt;
}

std::optional<ScenarioProgramme> readCatalogueProgramme(const std::string& path, const std::string& name,
                                                         std::string* error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return readCatalogueProgramme(path, 0, error);  // says why
    int i = 0;
    for (pugi::xml_node p = doc.document_element().child("programm"); p; p = p.next_sibling("programm"), ++i)
        if (name == p.attribute("name").value()) return readCatalogueProgramme(path, i, error);
    if (error) *error = "the catalogue has no programme named " + name;
    return std::nullopt;
}

ScenarioProgramme syntheticProgramme(int number, int minutes, int steps) {
    ScenarioProgramme p;
    p.number = number;
    p.name = "P" + std::to_string(number);
    p.row[parameter_offset::kAmplitude] = 20;
    p.row[parameter_offset::kFrequency + parameter_offset::kFrequencyBytes - 1] = 100;  // 10 Hz
    p.row[parameter_offset::kMinutes] = static_cast<std::uint8_t>(minutes);
    for (int i = 0; i < steps; ++i) p.steps.steps.push_back({1, 0, 80 + i % 40, 5 + i % 10, 15});
    p.steps.gesamtCrc = 0x4D49;
    complete(p);
    return p;
}

DeviceScenario::DeviceScenario(int devices, double latencyMs, bool virtualClock)
    : latencyMs_(latencyMs), virtualClock_(virtualClock) {
    // A fresh radio, Bluetooth core and hub, as a new process would have.
    service_sym_handler::resetInstance();
    ZAVUde::forgetContext();
    platform::SimRadio::resetShared();
    platform::Extensions::restoreDefaults();
    bluetoothCore::resetInstance();
    radio_ = platform::SimRadio::shared();
    for (int i = 0; i < devices; ++i) {
        const std::string address = i == 0 ? kAddressA : kAddressB;
        auto d = std::make_shared<SimDevice>(address);
        d->setAnswerDelay(0);
        radio_->addPeripheral(d);
        auto& lat = radio_->latency(address);
        lat.write = latencyMs / 2;
        lat.notification = latencyMs / 2;
        devices_.push_back(d);
        addresses_.push_back(address);
    }
    auto catalogue = std::make_shared<FixedCatalogue>();
    stepsA_ = &catalogue->stepsA;
    stepsB_ = &catalogue->stepsB;
    catalogue_ = catalogue;
    answers_.resize(addresses_.size());
    hub().setCatalogue(catalogue_);
    bluetoothCore::getInstance().Initialize();
    waitFor([] { return bluetoothCore::getInstance().ready(); }, 1000);
}

DeviceScenario::~DeviceScenario() {
    service_sym_handler::resetInstance();
    bluetoothCore::resetInstance();
    ZAVUde::forgetContext();
    platform::SimRadio::resetShared();
}

double DeviceScenario::now() const { return Loop::current().elapsed(); }

service_sym_handler& DeviceScenario::hub() { return service_sym_handler::getInstance(); }

int DeviceScenario::answers(std::size_t i, std::uint8_t code) const {
    const auto& counts = answers_[i];
    const auto it = counts.find(code);
    return it == counts.end() ? 0 : it->second;
}

int DeviceScenario::answersOfAll(std::uint8_t code) const {
    int n = 0;
    for (std::size_t i = 0; i < answers_.size(); ++i) n += answers(i, code);
    return n;
}

void DeviceScenario::log(const std::string& line) const {
    if (print) print(line);
}

bool DeviceScenario::waitFor(const std::function<bool()>& pred, double maxMs) {
    if (virtualClock_) {
        // From one due task to the next; the predicate can only change when one runs.
        auto& loop = static_cast<VirtualLoop&>(Loop::current());
        const double end = loop.now() + maxMs;
        while (!pred() && loop.now() < end) {
            const auto due = loop.nextDue();
            loop.advance(due && *due < end ? *due - loop.now() : end - loop.now());
        }
        return pred();
    }
    // Sleeps in the event loop until something happens; one task marks the end of the wait.
    bool over = false;
    const TaskId deadline = Loop::current().schedule(maxMs, [&over] { over = true; });
    while (!pred() && !over) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Loop::current().cancel(deadline);
    return pred();
}

bool DeviceScenario::connect() {
    // The device mode and the addresses, as a connect of the connection screen leaves them
    // (each written only when it differs: every write goes to disk).
    const int mode = static_cast<int>(addresses_.size());
    auto& so = MySharedObject::getInstance();
    if (so.address() != addresses_[0]) so.setAddress(addresses_[0]);
    if (mode > 1 && so.address_B() != addresses_[1]) so.setAddress_B(addresses_[1]);
    if (so.kanalswap()) so.setKanalswap(false);
    if (so.modus() != mode) so.setModus(mode);
    if (so.runmode() != mode) so.setRunmode(mode);
    service_sym_handler& h = hub();
    h.macAdress_str = addresses_[0];
    h.macAdress_B_str = mode > 1 ? addresses_[1] : "";
    h.BLeConnect(addresses_);
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        device* e = h.ArrayDevices(addresses_[i]);
        if (!e) return false;
        const std::string name = i == 0 ? "A" : "B";
        e->onFrameSent = [this, name](const Frame&, const Frame& plain) {
            std::ostringstream line;
            line << "t=" << now() << " " << name << " > " << label(plain[frame_offset::kCode]) << ": "
                 << toHexText(plain);
            log(line.str());
        };
        e->onAnswer = [this, name, i](const Frame& plain) {
            ++answers_[i][plain[frame_offset::kCode]];
            std::ostringstream line;
            line << "t=" << now() << " " << name << " < " << label(plain[frame_offset::kCode]) << ": "
                 << toHexText(plain);
            log(line.str());
        };
        e->onAnswerDropped = [this, name](AnswerError why, const Frame& plain) {
            std::ostringstream line;
            line << "t=" << now() << " " << name << " < dropped (" << answerErrorName(why) << "): " << toHexText(plain);
            log(line.str());
        };
    }
    const bool ok = waitFor(
        [this] {
            for (std::size_t i = 0; i < addresses_.size(); ++i)
                if (answers(i, code::kReadMesswerte) == 0) return false;
            return true;
        },
        10000);
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const device* e = h.ArrayDevices(addresses_[i]);
        log(std::string(i == 0 ? "A" : "B") + " connected " + (ok ? "yes" : "no") + " firmware " +
            (e ? e->DeviceInfo.firmware : "") + " generator " + (e ? e->DeviceInfo.generatorfirmware : ""));
    }
    return ok;
}

UploadTiming DeviceScenario::upload(const ScenarioProgramme& programme, const ScenarioProgramme* programmeB) {
    UploadTiming t;
    const ScenarioProgramme& b = programmeB ? *programmeB : programme;
    *stepsA_ = programme.steps;
    *stepsB_ = b.steps;
    log("programme " + std::to_string(programme.number) + " " + programme.name + " steps " +
        std::to_string(programme.steps.steps.size()));
    if (addresses_.size() > 1 && programmeB)
        log("programme B " + std::to_string(b.number) + " " + b.name + " steps " + std::to_string(b.steps.steps.size()));
    const std::size_t n = addresses_.size();
    std::vector<int> trips(n, 0);
    std::vector<double> startedAt(n, -1);
    double firstWrite = -1;
    std::vector<std::function<void(const Frame&, const Frame&)>> printSent;
    std::vector<std::function<void(const Frame&)>> printAnswer;
    for (std::size_t i = 0; i < n; ++i) {
        device* e = hub().ArrayDevices(addresses_[i]);
        if (!e) return t;
        printSent.push_back(e->onFrameSent);
        printAnswer.push_back(e->onAnswer);
        e->onFrameSent = [&, i](const Frame& wire, const Frame& plain) {
            if (plain[frame_offset::kCode] == code::kWriteParameter && firstWrite < 0) firstWrite = now();
            if (firstWrite >= 0 && startedAt[i] < 0) ++trips[i];
            if (printSent[i]) printSent[i](wire, plain);
        };
        e->onAnswer = [&, i](const Frame& plain) {
            if (plain[frame_offset::kCode] == code::kStartGenerator && startedAt[i] < 0) startedAt[i] = now();
            if (printAnswer[i]) printAnswer[i](plain);
        };
    }
    std::vector<Frame> rows(n, programme.row);
    if (n > 1) rows[1] = b.row;
    hub().writeParameterAndSend(addresses_, rows);
    const double budget =
        10000 + 4 * latencyMs_ * (static_cast<double>(std::max(programme.steps.steps.size(), b.steps.steps.size())) + 8);
    t.started = waitFor(
        [&] {
            for (double s : startedAt)
                if (s < 0) return false;
            return true;
        },
        budget);
    double last = firstWrite;
    for (std::size_t i = 0; i < n; ++i) {
        last = std::max(last, startedAt[i]);
        t.roundTrips = std::max(t.roundTrips, trips[i]);
        device* e = hub().ArrayDevices(addresses_[i]);
        e->onFrameSent = printSent[i];
        e->onAnswer = printAnswer[i];
        log(std::string(i == 0 ? "A" : "B") + " started " + (startedAt[i] >= 0 ? "yes" : "no"));
    }
    t.uploadMs = t.started ? last - firstWrite : 0;
    t.idealMs = t.roundTrips * latencyMs_;
    return t;
}

std::vector<double> DeviceScenario::readValues() {
    std::vector<double> out;
    const int before = answersOfAll(code::kReadMesswerte);
    hub().ReadMesswerte(addresses_);
    waitFor([&] { return answersOfAll(code::kReadMesswerte) >= before + static_cast<int>(addresses_.size()); }, 5000);
    for (std::size_t i = 0; i < addresses_.size(); ++i) {
        const device* e = hub().ArrayDevices(addresses_[i]);
        const double rest = e ? e->DeviceInfo.behandungsdauer : -1;
        out.push_back(rest);
        if (e) {
            std::ostringstream line;
            line << (i == 0 ? "A" : "B") << " values remaining " << rest << " s amplitude " << e->DeviceInfo.amplitude
                 << " frequency " << e->DeviceInfo.frequenz << " Hz programme " << e->DeviceInfo.programmnummer
                 << " battery " << e->DeviceInfo.akkustatus;
            log(line.str());
        }
    }
    return out;
}

bool DeviceScenario::stop() {
    const int before = answersOfAll(code::kStopGenerator);
    hub().GeneratorStop(addresses_);
    const bool ok = waitFor(
        [&] { return answersOfAll(code::kStopGenerator) >= before + static_cast<int>(addresses_.size()); }, 5000);
    log(std::string("stopped ") + (ok ? "yes" : "no"));
    return ok;
}

}  // namespace mivra::sim
