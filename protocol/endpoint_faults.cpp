#include "protocol/endpoint_faults.h"

#include <cstdio>
#include <cstring>

#include "platform/translations.h"
#include "protocol/protocol_session.h"

const char* const kNoEndpointText =
    CatalogText("no local IPv4 address to search through (no network interface that is up carries multicast)");

namespace {

constexpr size_t kFaultLineSize = kAddressTextSize + sizeof(SocketFault) + 8;

// Appends `line` and a newline if they fit whole; a report never ends mid-line.
void AppendLine(char* text, size_t size, size_t& used, const char* line)
{
    const int n = std::snprintf(text + used, size - used, "\n%s", line);
    if (n > 0 && used + static_cast<size_t>(n) < size) {
        used += static_cast<size_t>(n);
    } else {
        text[used] = '\0';
    }
}

} // namespace

int EndpointListens(const ProtocolSession& session, int endpoint)
{
    const EndpointTable& endpointTable = session.endpointTable;
    if (endpoint < 0 || endpoint >= endpointTable.endpointCount) return 0;
    return endpointTable.openFault[endpoint].call[0] == '\0' ? 1 : 0;
}

int ListeningEndpointCount(const ProtocolSession& session)
{
    int count = 0;
    for (int i = 0; i < session.endpointTable.endpointCount; ++i) count += EndpointListens(session, i);
    return count;
}

int FormatEndpointFault(const ProtocolSession& session, int endpoint, char* text, size_t size)
{
    const EndpointTable& endpointTable = session.endpointTable;
    if (size == 0) return 0;
    text[0] = '\0';
    if (endpoint < 0 || endpoint >= endpointTable.endpointCount || EndpointListens(session, endpoint)) return 0;
    const SocketFault& fault = endpointTable.openFault[endpoint];
    std::snprintf(text, size, "%s: %s: %s", endpointTable.localAddress[endpoint], fault.call, fault.reason);
    return 1;
}

int DescribeEndpointFaults(const ProtocolSession& session, char* text, size_t size)
{
    const EndpointTable& endpointTable = session.endpointTable;
    if (size == 0) return 0;
    text[0] = '\0';
    if (endpointTable.endpointCount == 0) {
        // Whole, so that the window finds it in the catalogs.
        std::snprintf(text, size, "%s",
                      CatalogText("No device can be found: no local IPv4 address to search through (no network "
                                  "interface that is up carries multicast)."));
        return 1;
    }
    if (ListeningEndpointCount(session) == endpointTable.endpointCount) return 0;
    int written = std::snprintf(text, size, "%s", CatalogText("No device can be found through these local addresses:"));
    size_t used = written > 0 ? std::strlen(text) : 0;
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        char line[kFaultLineSize];
        if (FormatEndpointFault(session, i, line, sizeof line)) AppendLine(text, size, used, line);
    }
    return 1;
}

void TraceEndpointFaults(const ProtocolSession& session)
{
    ConsoleTrace& console = *session.protocolServices.console;
    char line[kFaultLineSize + 16];
    if (session.endpointTable.endpointCount == 0) {
        std::snprintf(line, sizeof line, "endpoints: %s\n", kNoEndpointText);
        console.Write(line);
        return;
    }
    for (int i = 0; i < session.endpointTable.endpointCount; ++i) {
        char fault[kFaultLineSize];
        if (!FormatEndpointFault(session, i, fault, sizeof fault)) continue;
        std::snprintf(line, sizeof line, "endpoint %s\n", fault);
        console.Write(line);
    }
}
