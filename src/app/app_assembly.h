#pragma once
// The whole app in one process with its simulated peers: the controller on a stage, the
// simulated therapy devices on the simulated radio, and the simulated server on the
// in-process loopback network (or a running server reached over TCP). The app `mivra` and
// `mivra-tool scenario` both start the system through it.
//
// It runs on the current loop (the Qt loop in the app, the virtual clock in scenarios) and
// uses the storage and app directories set before it is made. Ownership: the assembly owns
// the stage with Main, the devices, the server and its network; it resets the process-wide
// singletons it set up when it ends, controller first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/socket.h"

namespace mivra {

class Main;
class Stage;

namespace sim {
class SimDevice;
class SimServer;
}  // namespace sim

struct AssemblyOptions {
    static inline const std::string kDeviceA = "C4:4F:33:6A:10:01";
    static inline const std::string kDeviceB = "C4:4F:33:6A:10:02";
    static inline const std::string kLocalHost = "kvt.local";

    int devices = 1;                 // simulated devices on the radio, 0 to 2
    int battery = 80;                // percent, every device
    std::string firmware;            // Bluetooth module firmware; "" keeps the device's own
    std::string fault;               // a fault of device A (AppAssembly::kFaults), "" for none
    std::string language;            // the phone's first preferred language ("de-DE"); "" keeps the profile's
    bool ios = false;                // the phone profile: Android (default) or iOS
    std::string osVersion;           // "" keeps the profile's
    bool storedDevice = false;       // a second start: device A stored and the terms accepted
    std::optional<double> remoteEol; // the remote "eolValue"; none: the fetch fails
    bool keepRemoteConfig = false;   // use the remote configuration installed already (a file)
    std::optional<double> storedEol; // the stored mask before the start; none: as a new record has it
    bool removeStoredEol = false;    // a settings record without a stored mask
    std::string configType;          // the stored configuration type
    bool locationEnabled = true;
    // A server to reach over TCP; empty host: the simulated server in-process.
    std::string serverHost;
    int serverPort = 0;
    std::string offerDir;            // catalogues the in-process server offers
};

class AppAssembly {
public:
    // Faults a device can be given, by name.
    static const std::vector<std::string>& faultNames();

    // Every singleton and platform stand-in of the process back to its first state (before a
    // run of its own: a scenario, a test).
    static void freshProcessState();

    explicit AppAssembly(AssemblyOptions options);
    ~AppAssembly();
    AppAssembly(const AppAssembly&) = delete;
    AppAssembly& operator=(const AppAssembly&) = delete;

    // Prepares the settings and the peers, then makes Main on the stage and starts the
    // stage's frames.
    void start();

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    Main* main() const { return main_.get(); }
    sim::SimServer* server() const { return server_.get(); }
    LoopbackNetwork& network() { return network_; }
    // Device A is "A", device B "B"; null when there is no such device.
    sim::SimDevice* device(const std::string& which) const;
    const std::vector<std::shared_ptr<sim::SimDevice>>& devices() const { return devices_; }
    // Gives a device one of the named faults; false for an unknown name.
    static bool applyFault(sim::SimDevice& device, const std::string& fault);
    const AssemblyOptions& options() const { return options_; }

private:
    AssemblyOptions options_;
    LoopbackNetwork network_;
    std::unique_ptr<sim::SimServer> server_;
    std::vector<std::shared_ptr<sim::SimDevice>> devices_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Main> main_;
};

}  // namespace mivra
