// How long the window goes without serving a timer while an unanswered
// question runs, with the plain clock and with the window's painting clock.
// Run inside the lab (bench/run_lab_bench.py) with a device that leaves the
// ssl question unanswered, its address in LUMORA_BENCH_SILENT_DEVICE.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "ui/qt/painting_waits.h"

namespace {

// The longest gap between two timer ticks (asked for every 5 ms) while the
// question runs, in milliseconds.
qint64 LongestGap(Clock& clock, SocketLayer& sockets)
{
    protocolServices.clock = &clock;
    protocolServices.sockets = &sockets;
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, since.restart());
    });
    tick.start();
    since.start();
    QuerySsl();
    longest = std::max(longest, since.elapsed());
    tick.stop();
    return longest;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* silent = std::getenv("LUMORA_BENCH_SILENT_DEVICE");
    if (silent == nullptr) {
        std::fprintf(stderr, "LUMORA_BENCH_SILENT_DEVICE is not set\n");
        return 2;
    }
    OpenEndpoints();
    DiscoverDevices(3, 3);
    if (!DeviceListContains(silent)) {
        std::fprintf(stderr, "the silent device did not answer the discovery\n");
        return 1;
    }
    CopyTextField(selectionContext.deviceAddress, silent);
    PaintingClock paintingClock;
    PaintingSocketLayer paintingSockets(SystemSocketLayer());
    const qint64 plain = LongestGap(SystemClock(), SystemSocketLayer());
    const qint64 painted = LongestGap(paintingClock, paintingSockets);
    std::printf("{\"plain_clock_ms\": %lld, \"painting_clock_ms\": %lld}\n", static_cast<long long>(plain),
                static_cast<long long>(painted));
    CloseEndpoints();
    return 0;
}
