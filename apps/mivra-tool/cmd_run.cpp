// mivra-tool run: a scenario against simulated therapy devices. Connects one or two devices,
// uploads and starts a programme of the shipped catalogue, reads the measured values, stops,
// and ends with "upload MS ideal MS" (the time from the "Write Parameter" write to the
// "Start Generator" answer, and round trips x latency). Exit 1 when the generator did not start.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <charconv>
#include <iostream>
#include <memory>

#include "command.h"
#include "runtime/loop.h"
#include "runtime/storage.h"
#include "sim/sim_device_scenario.h"

namespace mivra::tool {
namespace {

const char* kUsageText =
    "usage: mivra-tool run --programme N [--devices 1|2] [--latency MS] [--real-time] [--catalogue FILE]\n"
    "N counts the catalogue's programmes from 0; the latency is per command and answer (default 40 ms);\n"
    "the run uses the virtual clock unless --real-time is given.";

bool toNumber(const std::string& text, double& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

int usage(const std::string& why) {
    std::cerr << "run: " << why << "\n" << kUsageText << "\n";
    return kUsage;
}

// The shipped catalogue: of the source tree named in the environment, of the working
// directory, of the source tree the tool was built in, or of the app directory.
std::string defaultCatalogue() {
    std::vector<std::string> candidates;
    if (const char* dir = std::getenv("MIVRA_SOURCE_DIR")) candidates.push_back(std::string(dir) + "/assets/progs.xml");
    candidates.push_back("assets/progs.xml");
    candidates.push_back(QCoreApplication::applicationDirPath().toStdString() + "/../../../assets/progs.xml");
    candidates.push_back(Paths::inApp("progs.xml"));
    for (const auto& c : candidates)
        if (QFileInfo::exists(QString::fromStdString(c))) return c;
    return candidates.front();
}

int run(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args = argsIn;
    std::string programmeText, devicesText = "1", latencyText = "40", catalogue = defaultCatalogue();
    if (!takeOption(args, "--programme", programmeText)) return usage("--programme is missing");
    takeOption(args, "--devices", devicesText);
    takeOption(args, "--latency", latencyText);
    takeOption(args, "--catalogue", catalogue);
    const bool realTime = takeFlag(args, "--real-time");
    if (!args.empty()) return usage("unknown argument \"" + args[0] + "\"");
    double programme = 0, devices = 0, latency = 0;
    if (!toNumber(programmeText, programme) || programme < 0 || programme != static_cast<int>(programme))
        return usage("not a programme number: \"" + programmeText + "\"");
    if (!toNumber(devicesText, devices) || (devices != 1 && devices != 2)) return usage("--devices is 1 or 2");
    if (!toNumber(latencyText, latency) || latency < 0 || latency > 10000) return usage("--latency is 0 to 10000 ms");

    std::string error;
    const auto p = sim::readCatalogueProgramme(catalogue, static_cast<int>(programme), &error);
    if (!p) {
        std::cerr << "run: " << error << "\n";
        return kUsage;
    }

    // A two-device programme runs its reference programme on device B.
    std::optional<sim::ScenarioProgramme> b;
    if (devices == 2 && p->ref != "NA") {
        b = sim::readCatalogueProgramme(catalogue, p->ref, &error);
        if (!b) {
            std::cerr << "run: " << error << "\n";
            return kUsage;
        }
    }

    // The settings and trace files of this run live in a folder of their own.
    QTemporaryDir storage;
    Paths::setStorageDir(storage.path().toStdString());

    const std::unique_ptr<Loop> loop = makeLoop(realTime);
    LoopScope scope(*loop);

    sim::UploadTiming timing;
    {
        sim::DeviceScenario scenario(static_cast<int>(devices), latency, !realTime);
        scenario.print = [](const std::string& line) { std::cout << line << "\n"; };
        if (!scenario.connect()) {
            std::cout << "connect failed\n";
            return kCheckFailed;
        }
        timing = scenario.upload(*p, b ? &*b : nullptr);
        if (timing.started) {
            scenario.readValues();
            scenario.stop();
        }
    }
    std::cout << "round trips " << timing.roundTrips << "\n";
    std::cout << "upload " << timing.uploadMs << " ideal " << timing.idealMs << "\n";
    return timing.started ? kOk : kCheckFailed;
}

Registrar registrar{Command{"run", "upload and start a programme on simulated devices", kUsageText, run}};

}  // namespace
}  // namespace mivra::tool
