// The device protocol: a programme's upload against the simulated device at a set per-frame
// latency on the virtual clock (time from the "Write Parameter" write to the "Start
// Generator" answer against round trips x latency); the same upload in real time on the Qt
// loop, against its ideal and with its CPU time per round trip against the virtual clock's;
// and the CPU time of the frame codec.
#include <QTemporaryDir>

#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "device/frame.h"
#include "runtime/loop.h"
#include "runtime/storage.h"
#include "sim/sim_device_scenario.h"

namespace {

using namespace mivra;

// Arguments: number of steps (0: an ordinary programme), latency per command and answer in ms.
void BM_UploadAgainstSimulatedDevice(benchmark::State& state) {
    QTemporaryDir dir;
    Paths::setStorageDir(dir.path().toStdString());
    const int steps = static_cast<int>(state.range(0));
    const double latency = static_cast<double>(state.range(1));
    const sim::ScenarioProgramme programme = sim::syntheticProgramme(7, 10, steps);
    sim::UploadTiming last;
    for (auto _ : state) {
        VirtualLoop loop;
        LoopScope scope(loop);
        sim::DeviceScenario scenario(1, latency, true);
        if (!scenario.connect()) {
            state.SkipWithError("the simulated device did not connect");
            return;
        }
        last = scenario.upload(programme);
        if (!last.started) {
            state.SkipWithError("the generator did not start");
            return;
        }
    }
    state.counters["upload_ms"] = last.uploadMs;
    state.counters["ideal_ms"] = last.idealMs;
    state.counters["round_trips"] = last.roundTrips;
    state.counters["overhead_ms"] = last.uploadMs - last.idealMs;
    state.SetLabel(std::to_string(steps) + " steps, " + std::to_string(static_cast<int>(latency)) + " ms a frame");
}
BENCHMARK(BM_UploadAgainstSimulatedDevice)
    ->Args({0, 40})
    ->Args({24, 40})
    ->Args({0, 100})
    ->Args({24, 100})
    ->Unit(benchmark::kMillisecond);

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Arguments: 1 for real time on the Qt loop, 0 for the virtual clock; latency per command
// and answer in ms. A programme of 24 steps. Counters: CPU ms of the whole process per round
// trip of the upload, and (real time) the upload's time against round trips x latency.
void BM_UploadRoundTrip(benchmark::State& state) {
    QTemporaryDir dir;
    Paths::setStorageDir(dir.path().toStdString());
    const bool realTime = state.range(0) != 0;
    const double latency = static_cast<double>(state.range(1));
    const sim::ScenarioProgramme programme = sim::syntheticProgramme(7, 10, 24);
    double cpuMs = 0, uploadMs = 0, idealMs = 0;
    int trips = 0;
    for (auto _ : state) {
        const std::unique_ptr<Loop> loop = makeLoop(realTime);
        LoopScope scope(*loop);
        sim::DeviceScenario scenario(1, latency, !realTime);
        if (!scenario.connect()) {
            state.SkipWithError("the simulated device did not connect");
            return;
        }
        const double before = processCpuMs();
        const sim::UploadTiming t = scenario.upload(programme);
        cpuMs += processCpuMs() - before;
        if (!t.started) {
            state.SkipWithError("the generator did not start");
            return;
        }
        trips += t.roundTrips;
        uploadMs += t.uploadMs;
        idealMs += t.idealMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_trip"] = cpuMs / trips;
    state.counters["round_trips"] = trips / n;
    if (realTime) {
        state.counters["upload_ms"] = uploadMs / n;
        state.counters["ideal_ms"] = idealMs / n;
        state.counters["late_ms_per_trip"] = (uploadMs - idealMs) / trips;
        state.counters["vs_ideal"] = uploadMs / idealMs;
    }
    state.SetLabel(std::string(realTime ? "real time" : "virtual clock") + ", " +
                   std::to_string(static_cast<int>(latency)) + " ms a frame");
}
BENCHMARK(BM_UploadRoundTrip)->Args({0, 10})->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadRoundTrip)->Args({1, 10})->Args({1, 40})->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadRoundTrip)->Args({1, 100})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeCommand(benchmark::State& state) {
    const FrameKey key = frameKeyFor("C4:7F:51:0A:23:9E");
    Frame plain{};
    plain[0] = 0x12;
    for (std::size_t i = 3; i < 16; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    int token = TOKENSTART;
    for (auto _ : state) {
        Frame f = plain;
        const Frame wire = encodeCommand(f, token, key);
        benchmark::DoNotOptimize(toDecimalText(wire));
        token = token >= TOKENEND ? TOKENSTART : token + 2;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeCommand);

void BM_CheckAnswer(benchmark::State& state) {
    const FrameKey key = frameKeyFor("C4:7F:51:0A:23:9E");
    Frame answer{};
    answer[0] = 0x03;
    for (std::size_t i = 3; i < 17; ++i) answer[i] = static_cast<std::uint8_t>(i * 11);
    patchToken(answer, TOKENSTART + 1);
    answer[17] = key.checkByte | 0x05;
    Frame wire = scramble(answer, key.key);
    masterCrcArray(wire);
    const std::string hex = toHexText(wire);
    for (auto _ : state) {
        TokenCounter tokens;
        tokens.restart();
        const UnpackedAnswer u = unpackAnswer(crcMatches(wire), hex, key);
        benchmark::DoNotOptimize(tokens.check(tokenOf(u.plain)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckAnswer);

}  // namespace
