// Memory over a long session: a 60-minute programme runs against the simulated device on
// the virtual clock with the measured values read every second, as the running screen
// does; the resident size after the hour against the size once the programme started.
#include <QTemporaryDir>

#include <fstream>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "runtime/loop.h"
#include "runtime/storage.h"
#include "sim/sim_device_scenario.h"

namespace {

using namespace mivra;

double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_HourOfProgrammeInVirtualTime(benchmark::State& state) {
    QTemporaryDir dir;
    Paths::setStorageDir(dir.path().toStdString());
    double startKb = 0, endKb = 0;
    for (auto _ : state) {
        VirtualLoop loop;
        LoopScope scope(loop);
        sim::DeviceScenario scenario(1, 40, true);
        if (!scenario.connect() || !scenario.upload(sim::syntheticProgramme(7, 60, 24)).started) {
            state.SkipWithError("the programme did not start");
            return;
        }
        scenario.readValues();
        startKb = residentKb();
        for (int second = 0; second < 3600; ++second) {
            const double at = loop.elapsed();
            scenario.readValues();
            loop.advance(std::max(0.0, 1000 - (loop.elapsed() - at)));
        }
        endKb = residentKb();
        scenario.stop();
    }
    state.counters["rss_start_kb"] = startKb;
    state.counters["rss_end_kb"] = endKb;
    state.counters["end_vs_start"] = endKb / startKb;
}
BENCHMARK(BM_HourOfProgrammeInVirtualTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
