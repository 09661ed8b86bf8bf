#pragma once

#include <cstdint>
#include <memory>

// Whether a TCP connection to a device's web server can be made. The web
// interface's probe asks it on a worker thread, which may outlive the window,
// so the check is held shared.
class ConnectionCheck {
public:
    virtual ~ConnectionCheck() = default;
    // 1 when a connection to the dotted IPv4 address `ipText` at `port` was
    // made within `timeoutMilliseconds` (and closed again), 0 otherwise.
    virtual int CanConnect(const char* ipText, uint16_t port, int timeoutMilliseconds) = 0;
};

// The implementation for this system.
std::shared_ptr<ConnectionCheck> SystemConnectionCheck();
