// The app with its simulated peers, in one process.
#include "app/app_assembly.h"

#include <algorithm>

#include "app/main.h"
#include "catalogue/kvt_socket.h"
#include "catalogue/link_settings.h"
#include "catalogue/programme.h"
#include "catalogue/server_link.h"
#include "core/my_shared_object.h"
#include "core/error_strings.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "native/crypto.h"
#include "native/location.h"
#include "native/perms.h"
#include "native/system_info.h"
#include "native/toast.h"
#include "platform/app_invocations.h"
#include "platform/browser.h"
#include "platform/crash_reporter.h"
#include "platform/extension_context.h"
#include "platform/notification_service.h"
#include "platform/permission_service.h"
#include "runtime/storage.h"
#include "device/bluetooth_core.h"
#include "device/device_catalogue.h"
#include "native/zavude.h"
#include "platform/platform_profile.h"
#include "platform/remote_config.h"
#include "platform/sim_radio.h"
#include "runtime/display/stage.h"
#include "service/service_sym_handler.h"
#include "sim/sim_device.h"
#include "sim/sim_server.h"

namespace mivra {

namespace {
// The record key of the stored end-of-life mask.
constexpr const char* kStoredEolKey = "eolvalue";
// How late a late answer comes, ms (beyond every time-out of a single command).
constexpr double kLateAnswerMs = 2500;

struct FaultRow {
    const char* name;
    void (*apply)(sim::SimDevice&);
};
const FaultRow kFaultRows[] = {
    {"drop", [](sim::SimDevice& d) { d.dropAnswers(1); }},
    {"drop-all", [](sim::SimDevice& d) { d.dropAnswers(1000000); }},
    {"late", [](sim::SimDevice& d) { d.delayNextAnswer(kLateAnswerMs); }},
    {"corrupt", [](sim::SimDevice& d) { d.corruptAnswers(1); }},
    {"corrupt-all", [](sim::SimDevice& d) { d.corruptAnswers(1000000); }},
    {"silent", [](sim::SimDevice& d) { d.setSilent(true); }},
    {"charging", [](sim::SimDevice& d) { d.setCharging(true); }},
    {"disconnect-in-steps", [](sim::SimDevice& d) { d.disconnectAfterSteps(2); }},
    {"link-drop", [](sim::SimDevice& d) { d.powerOff(); }},
    {"error-frames", [](sim::SimDevice& d) { d.answerWithErrorFrames(3); }},
};
}  // namespace

// Built once from the table that applyFault() searches, so a row added there is both listed and
// accepted.
const std::vector<std::string>& AppAssembly::faultNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& row : kFaultRows) out.emplace_back(row.name);
        return out;
    }();
    return names;
}

// The match is exact; an unknown name leaves the device untouched and gives false.
bool AppAssembly::applyFault(sim::SimDevice& device, const std::string& fault) {
    for (const auto& row : kFaultRows) {
        if (fault == row.name) {
            row.apply(device);
            return true;
        }
    }
    return false;
}

// Neither start() nor the destructor calls this. The destructor resets a smaller set and leaves
// MySharedObject and Stati, for instance, as they are, so the caller decides when settings are
// forgotten.
void AppAssembly::freshProcessState() {
    Stati::resetInstance();
    MySharedObject::resetInstance();
    UserTrace::resetInstance();
    StoredObject::forgetAll();
    Storage::clear();
    Programme::resetInstance();
    Perms::reset();
    platform::PermissionService::reset();
    platform::NotificationService::reset();
    platform::Extensions::restoreDefaults();
    platform::PlatformProfile::reset();
    platform::AppInvocations::reset();
    platform::CrashReporter::reset();
    platform::Browser::reset();
    Crypto::forgetContext();
    Toast::forgetContext();
    Location::forgetContext();
    SystemInfo::forgetContext();
    ZAVUde::forgetContext();
    platform::SimRadio::resetShared();
}

AppAssembly::AppAssembly(AssemblyOptions options) : options_(std::move(options)) {}

// The order matters: phone, remote configuration, radio, server and stored settings are
// process-wide state that must be in place before Main is made at the end. The constructor only
// keeps the options, so nothing is changed until this runs.
void AppAssembly::start() {
    // The phone.
    auto& profile = platform::PlatformProfile::current();
    // profile refers to the shared current profile, and this assignment replaces all of it, so the
    // single overrides have to follow. An empty language or osVersion keeps the preset's value.
    profile = options_.ios ? platform::PlatformProfile::iphone() : platform::PlatformProfile::android();
#ifndef NDEBUG
    profile.debugBuild = true;
#endif
    if (!options_.language.empty()) profile.languages = {options_.language};
    if (!options_.osVersion.empty()) profile.osVersion = options_.osVersion;
    profile.locationEnabled = options_.locationEnabled;

    // The remote configuration: the mask it gives, or a failed fetch.
    if (!options_.keepRemoteConfig) {
        auto& remote = platform::RemoteConfig::use<platform::RecordingRemoteConfig>();
        // Tests whether a mask was given, not its value: a mask of 0 is still served, and only an
        // absent one makes the fetch fail.
        if (options_.remoteEol)
            remote.setValues({{Main::EOL_VALUE_KEY, static_cast<std::int64_t>(*options_.remoteEol)}});
        else
            remote.setFailure("no network");
    }

    // The devices on the radio.
    auto radio = platform::SimRadio::shared();
    radio->setCloseReportsDisconnect(options_.ios);
    const std::string addresses[] = {AssemblyOptions::kDeviceA, AssemblyOptions::kDeviceB};
    // The clamp keeps the index inside addresses: 5 gives two devices, -1 gives none.
    for (int i = 0; i < std::clamp(options_.devices, 0, 2); ++i) {
        auto d = std::make_shared<sim::SimDevice>(addresses[i], "Mivra");
        d->setBattery(options_.battery);
        if (!options_.firmware.empty()) d->setFirmwareRevision(options_.firmware);
        radio->addPeripheral(d);
        devices_.push_back(d);
    }
    // Only the first device gets the fault, and before Main exists, so a one-time fault such as
    // "late" is already waiting when the app first talks to it.
    if (!devices_.empty() && !options_.fault.empty()) applyFault(*devices_.front(), options_.fault);
    service_sym_handler::getInstance().setCatalogue(programmeCatalogue());

    // The server: in-process on the loopback network, or a running one over TCP.
    LinkSettings link = LinkSettings::load();
    if (options_.serverHost.empty()) {
        sim::SimServerOptions o;
        o.catalogueDir = options_.offerDir;
        server_ = std::make_unique<sim::SimServer>(o);
        link.host = AssemblyOptions::kLocalHost;
        server_->listen(network_.makeListener(), link.host, link.port);
        // The factory captures this, so it must not be called once the assembly is gone; the
        // destructor clears it.
        setFramedSocketFactory([this] { return network_.makeSocket(); });
    } else {
        link.host = options_.serverHost;
        // A port of 0 or less keeps the one from the loaded settings.
        if (options_.serverPort > 0) link.port = options_.serverPort;
    }
    // The link is installed before the catalogue's init makes it.
    useKvtSocketForServerLink(link);

    // The stored settings of an earlier run.
    auto& so = MySharedObject::getInstance();
    // Independent of the radio: with devices at 0, address A is stored although no such peripheral
    // was added.
    if (options_.storedDevice) {
        so.setAddress(AssemblyOptions::kDeviceA);
        if (options_.devices == 2) {
            // Both stored: the two-device mode.
            so.setAddress_B(AssemblyOptions::kDeviceB);
            so.setKanal(2);
            so.setModus(2);
        }
        so.setDisclaimer(false);
        so.setBeginner(true);
    }
    if (!options_.configType.empty()) so.setConfigType(options_.configType);
    if (options_.storedEol) so.setEolValue(*options_.storedEol);
    // Comes after the setter above, so when both options are set the key ends up removed.
    if (options_.removeStoredEol) {
        so.notification();  // the record, made with its creation values
        Value record = so.savedValue();
        record.remove(kStoredEolKey);
        so.flushSO();
    }

    stage_ = Stage::create();
    // Gets the same host the link was installed with, whichever branch chose it.
    main_ = std::make_shared<Main>(link.host);
    stage_->addChild(main_);
    stage_->start();
}

// Any text but "B" means the first device. The result is null when that device was not made: "B"
// with one device gives index 1 against size 1. The pointer is borrowed and ends with the assembly
// at the latest.
sim::SimDevice* AppAssembly::device(const std::string& which) const {
    const std::size_t i = which == "B" ? 1 : 0;
    return i < devices_.size() ? devices_[i].get() : nullptr;
}

// Takes down the app before the services it runs on: stage and Main first, then the singletons,
// the factories and last the server. The null checks let it run when start() was never called.
AppAssembly::~AppAssembly() {
    if (stage_) {
        stage_->stop();
        if (main_) stage_->removeChild(main_);
    }
    main_.reset();
    stage_.reset();
    Programme::resetInstance();
    service_sym_handler::resetInstance();
    bluetoothCore::resetInstance();
    ZAVUde::forgetContext();
    platform::SimRadio::resetShared();
    setServerLinkFactory(nullptr);
    setFramedSocketFactory(nullptr);
    // Released here, while network_, on which it may be listening, still exists; members go only
    // after this body.
    server_.reset();
    devices_.clear();
    // Mirrors start(): a configuration that was kept there is left in place here too.
    if (!options_.keepRemoteConfig) platform::RemoteConfig::reset();
}

}  // namespace mivra
