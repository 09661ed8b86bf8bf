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
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/protocol_session.h"
#include "ui/qt/painting_waits.h"

namespace {

// The longest gap between two timer ticks (asked for every 5 ms) while the
// question runs, in milliseconds.
qint64 LongestGap(ProtocolSession& session, Clock& clock, SocketLayer& sockets)
{
    session.protocolServices.clock = &clock;
    session.protocolServices.sockets = &sockets;
    QElapsedTimer since;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
    tick.start();
    since.start();
    QuerySsl(session);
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
    ProtocolSession session;
    session.protocolServices = SystemProtocolServices();
    OpenEndpoints(session);
    DiscoverDevices(session, 3, 3);
    if (!DeviceListContains(session.deviceList, silent)) {
        std::fprintf(stderr, "the silent device did not answer the discovery\n");
        return 1;
    }
    CopyTextField(session.selectionContext.deviceAddress, silent);
    PaintingClock paintingClock;
    PaintingSocketLayer paintingSockets(SystemSocketLayer());
    const qint64 plain = LongestGap(session, SystemClock(), SystemSocketLayer());
    const qint64 painted = LongestGap(session, paintingClock, paintingSockets);
    std::printf("{\"plain_clock_ms\": %lld, \"painting_clock_ms\": %lld}\n", static_cast<long long>(plain),
                static_cast<long long>(painted));
    CloseEndpoints(session);
    return 0;
}
