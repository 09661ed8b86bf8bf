#pragma once

#include "platform/clock.h"
#include "app/serving_socket_layer.h"

// The window's waits. The protocol pauses through the clock and waits for
// datagrams through the socket layer; in the window both let Qt paint and
// run timers, so a window that waits for a device is still drawn and shows
// its progress. They deliver no user input, so nothing can start another
// handler meanwhile.

class PaintingClock final : public Clock {
public:
    void SleepMilliseconds(int milliseconds) override;
    int64_t NowMilliseconds() override;
    uint32_t SeedValue() override;
};

// Paints and runs the timers that are due; input waits for the handler's end.
void ServeWhatIsDue();

// The system's sockets, with what is due served before every wait.
class PaintingSocketLayer final : public ServingSocketLayer {
public:
    explicit PaintingSocketLayer(SocketLayer& sockets) : ServingSocketLayer(sockets, ServeWhatIsDue) {}
};
