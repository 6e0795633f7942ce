#pragma once
// A scripted run against simulated therapy devices, for the tool's "run" command and the
// benchmarks: connect one or two devices, upload a programme, start it, read the measured
// values, stop it, and time the upload.
//
// Latency is set per frame: the radio's write and notification latencies are half of it each
// and the device answers at once, so one command and its answer take exactly that long and
// the ideal upload time is the number of round trips times the latency.
//
// The devices are driven through the app's device hub, as the connection screen drives them:
// the hub's addresses and the settings' device mode are set, then the hub connects, uploads,
// reads and stops. A scenario makes a fresh simulated radio, Bluetooth core and hub for itself
// (the process's ones are reset at its start and its end), so only one scenario may live at a time.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/device_catalogue.h"
#include "device/frame.h"
#include "runtime/loop.h"

namespace mivra {
class service_sym_handler;
}

namespace mivra::platform {
class SimRadio;
}

namespace mivra::sim {

class SimDevice;

// A programme as the app would hand it to the engine: the completed parameter row and its steps.
struct ScenarioProgramme {
    int number = 0;
    std::string name;
    Frame row{};
    StepSequence steps;
    std::string ref = "NA";  // the reference programme that device B runs, by name; "NA" for none
};

// Programme n (counted from 0, as the catalogue numbers them) of a catalogue file, with the
// parameter row built and completed as the catalogue store and the connection screen do.
std::optional<ScenarioProgramme> readCatalogueProgramme(const std::string& path, int n, std::string* error = nullptr);
// The programme of that name (the reference of a two-device programme).
std::optional<ScenarioProgramme> readCatalogueProgramme(const std::string& path, const std::string& name,
                                                         std::string* error = nullptr);
// A made-up programme: minutes of duration, or `steps` steps of 1.5 s each.
ScenarioProgramme syntheticProgramme(int number, int minutes, int steps);

struct UploadTiming {
    bool started = false;    // every device of the run answered "Start Generator"
    double uploadMs = 0;     // from the first "Write Parameter" write to the last "Start Generator" answer
    int roundTrips = 0;      // commands with their answers in that time, on the busiest device
    double idealMs = 0;      // roundTrips x latency
};

class DeviceScenario {
public:
    // Addresses of the simulated devices A and B.
    static constexpr const char* kAddressA = "C4:7F:51:0A:23:9E";
    static constexpr const char* kAddressB = "C4:7F:51:0A:23:A0";

    // Needs the current loop to be set; `virtualClock` when it is a VirtualLoop.
    DeviceScenario(int devices, double latencyMs, bool virtualClock);
    ~DeviceScenario();

    // Every line of the run (frames, answers, facts), for printing; none by default.
    std::function<void(const std::string&)> print;

    // Connects the devices and waits for their first measured values.
    bool connect();
    // Uploads the programme and starts it; in a two-device run device B gets `programmeB`
    // (its reference programme) or, without one, the same programme.
    UploadTiming upload(const ScenarioProgramme& programme, const ScenarioProgramme* programmeB = nullptr);
    // One measured-value read of each device: the remaining seconds, -1 when none came.
    std::vector<double> readValues();
    // Stops the generators: true when every device answered.
    bool stop();

    const std::vector<std::string>& addresses() const { return addresses_; }
    service_sym_handler& hub();
    SimDevice& simDevice(int i) { return *devices_[static_cast<std::size_t>(i)]; }
    double now() const;

private:
    // Runs the loop until pred holds or maxMs have passed; answers pred().
    bool waitFor(const std::function<bool()>& pred, double maxMs);
    void log(const std::string& line) const;
    // Answers of device i with this code so far.
    int answers(std::size_t i, std::uint8_t code) const;
    int answersOfAll(std::uint8_t code) const;

    double latencyMs_;
    bool virtualClock_;
    std::vector<std::string> addresses_;
    std::shared_ptr<platform::SimRadio> radio_;
    std::vector<std::shared_ptr<SimDevice>> devices_;
    std::shared_ptr<DeviceCatalogue> catalogue_;
    std::vector<std::map<std::uint8_t, int>> answers_;  // per device: answer code to count
    StepSequence* stepsA_ = nullptr;
    StepSequence* stepsB_ = nullptr;
};

}  // namespace mivra::sim
