// The settings' flush: every setter writes the whole stored object to disk at once.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "core/my_shared_object.h"
#include "runtime/loop.h"
#include "runtime/storage.h"

namespace {

void BM_SettingsSetterFlush(benchmark::State& state) {
    QTemporaryDir dir;
    mivra::VirtualLoop loop;
    mivra::LoopScope scope(loop);
    mivra::Paths::setStorageDir(dir.path().toStdString());
    mivra::StoredObject::forgetAll();
    mivra::MySharedObject::resetInstance();
    auto& so = mivra::MySharedObject::getInstance();
    // A realistic record: addresses, switches and a backlog of compliance records.
    so.setAddress("AA:BB:CC:DD:EE:FF");
    for (int i = 0; i < state.range(0); ++i) so.addcompliancedata("20261231/12/345/6789/10/Relax/MIV/AS/0/0");
    int n = 0;
    for (auto _ : state) so.setKanal(++n % 3);
    state.SetLabel(std::to_string(state.range(0)) + " pending compliance records");
    mivra::MySharedObject::resetInstance();
    mivra::StoredObject::forgetAll();
}
BENCHMARK(BM_SettingsSetterFlush)->Arg(0)->Arg(100);

void BM_ValueJsonRoundTrip(benchmark::State& state) {
    mivra::Value rec = mivra::Value::record();
    for (int i = 0; i < 50; ++i) rec.set("key" + std::to_string(i), mivra::Value::list({i, "text", true}));
    for (auto _ : state) benchmark::DoNotOptimize(mivra::Value::fromJson(rec.toJson()));
}
BENCHMARK(BM_ValueJsonRoundTrip);

}  // namespace
