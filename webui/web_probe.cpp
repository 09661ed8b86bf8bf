#include "webui/web_probe.h"

#include "platform/translations.h"
#include "platform/worker_thread.h"
#include "protocol/bounded_text.h"

namespace {

constexpr int kLooks = 3;
constexpr int kPauseMilliseconds = 1000;

} // namespace

int ProbeWebInterface(WebProbe& probe, ConnectionCheck& connections)
{
    const int reached = connections.CanConnect(probe.host, kWebProbePort, kWebProbeConnectMilliseconds);
    // Zero must become -1, because a stored 0 would read as still pending.
    probe.webProbeResult.store(reached != 0 ? 1 : -1);
    return 0;
}

std::shared_ptr<WebProbe> StartWebProbe(const char* host, std::shared_ptr<ConnectionCheck> connections)
{
    auto probe = std::make_shared<WebProbe>();
    CopyTextField(probe->host, host);
    if (connections == nullptr) {
        probe->webProbeResult.store(-1);
        return probe;
    }
    const bool started = StartDetachedWorker([probe, connections]() mutable {
        ProbeWebInterface(*probe, *connections);
        connections.reset();
    });
    if (!started) probe->webProbeResult.store(-1);
    return probe;
}

int WaitForWebProbeResult(WebProbe& probe, Clock& clock)
{
    for (int look = 1;; ++look) {
        const int32_t result = probe.webProbeResult.load();
        // The third look gives up without sleeping again, so three looks cost two pauses, 2000 ms.
        if (result == 1 || result == -1 || look == kLooks) {
            probe.webProbeResult.store(0);
            return result == 1 ? 1 : 0;
        }
        clock.SleepMilliseconds(kPauseMilliseconds);
    }
}

std::string NoWebInterfaceText(const std::string& name, const std::string& ip)
{
    // Translators: {1} is the device's name, or its IP address when it has
    // none; {2} its IP address; {3} the TCP port number.
    return TranslateFilled("{1} ({2}) has no web interface on port {3}.",
                           {name.empty() ? ip : name, ip, std::to_string(kWebProbePort)});
}
