#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/connection_check.h"
#include "protocol/selection_context.h"

// One press's probe of a device's web server. The worker shares nothing with
// the window but this record: its own copy of the address, taken at start,
// and the value it writes once. A record per press means a slow worker of an
// earlier press writes into its own record, never into a later one's.
struct WebProbe {
    char host[kShareHostSize] = {};
    // 0 pending, 1 reachable, -1 not reachable.
    std::atomic<int32_t> webProbeResult{0};
};

// The web server's port, and how long the worker tries: about as long as
// the window waits, so a connect that never completes ends with the wait.
constexpr uint16_t kWebProbePort = 80;
constexpr int kWebProbeConnectMilliseconds = 2000;

// The worker's routine: tries the connection and writes the result once.
int ProbeWebInterface(WebProbe& probe, ConnectionCheck& connections);

// Starts a worker thread on a new record for `host`; nobody waits for the
// thread, which holds the record and the check until it has written. When
// no thread can be started, or there is no check, the record says not
// reachable.
std::shared_ptr<WebProbe> StartWebProbe(const char* host, std::shared_ptr<ConnectionCheck> connections);

// Looks at the result at once, after one second and after two: 1 when the
// web server was reached, 0 when not or no answer came. Leaves the value 0.
int WaitForWebProbeResult(WebProbe& probe, Clock& clock);

// What is said of a device that answers but whose web server was not
// reached: "NAS-OFFICE (10.77.1.20) has no web interface on port 80.", by
// its address alone when it has no name.
std::string NoWebInterfaceText(const std::string& name, const std::string& ip);
