// Wall and CPU time of discovery and of an unanswered address change over
// real sockets. Run inside the lab (bench/run_lab_bench.py): it sends on
// every local address of the namespace it runs in.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/protocol_session.h"

namespace {

// One session for every benchmark of the run, its endpoints opened once.
ProtocolSession& OpenSession()
{
    static ProtocolSession session;
    static const bool opened = [] {
        session.protocolServices = SystemProtocolServices();
        OpenEndpoints(session);
        return true;
    }();
    (void)opened;
    return session;
}

void BM_Discovery(benchmark::State& state)
{
    ProtocolSession& session = OpenSession();
    for (auto _ : state) DiscoverDevices(session, 3, 3);
    state.counters["endpoints"] = session.endpointTable.endpointCount;
    state.counters["devices"] = session.deviceList.count;
}
BENCHMARK(BM_Discovery)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// One endpoint after another, as discovery ran before every endpoint was
// heard at once.
void BM_DiscoveryInTurn(benchmark::State& state)
{
    ProtocolSession& session = OpenSession();
    for (auto _ : state) DiscoverDevicesInTurn(session, 3, 3);
    state.counters["endpoints"] = session.endpointTable.endpointCount;
    state.counters["devices"] = session.deviceList.count;
}
BENCHMARK(BM_DiscoveryInTurn)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The device at LUMORA_BENCH_SILENT_DEVICE answers discovery but never an order.
void BM_UnansweredAddressChange(benchmark::State& state)
{
    const char* silent = std::getenv("LUMORA_BENCH_SILENT_DEVICE");
    if (silent == nullptr) {
        state.SkipWithError("LUMORA_BENCH_SILENT_DEVICE is not set");
        return;
    }
    ProtocolSession& session = OpenSession();
    DiscoverDevices(session, 3, 3);
    if (!DeviceListContains(session.deviceList, silent)) {
        state.SkipWithError("the silent device did not answer the discovery");
        return;
    }
    SelectionContext& selectionContext = session.selectionContext;
    int32_t result = 1;
    for (auto _ : state) {
        CopyTextField(selectionContext.deviceAddress, silent);
        CopyTextField(selectionContext.newAddress, "10.77.1.250");
        CopyTextField(selectionContext.netmask, "255.255.255.0");
        CopyTextField(selectionContext.gateway, "");
        result = SetStaticAddress(session);
    }
    state.counters["succeeded"] = result;
}
BENCHMARK(BM_UnansweredAddressChange)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
