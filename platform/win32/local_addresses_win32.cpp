#include "platform/win32/local_addresses_win32.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstring>
#include <vector>

#include "platform/win32/local_address_choice.h"

namespace {

uint32_t Ipv4Of(const SOCKET_ADDRESS& socketAddress)
{
    const sockaddr* address = socketAddress.lpSockaddr;
    if (address == nullptr || address->sa_family != AF_INET) return 0;
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

bool HasDefaultGateway(const IP_ADAPTER_ADDRESSES& adapter)
{
    for (auto* gateway = adapter.FirstGatewayAddress; gateway != nullptr; gateway = gateway->Next) {
        if (Ipv4Of(gateway->Address) != 0) return true;
    }
    return false;
}

AdapterFacts FactsOf(const IP_ADAPTER_ADDRESSES& adapter)
{
    AdapterFacts facts{};
    facts.ifType = adapter.IfType;
    facts.up = adapter.OperStatus == IfOperStatusUp;
    facts.multicast = (adapter.Flags & IP_ADAPTER_NO_MULTICAST) == 0;
    facts.tunnelType = adapter.TunnelType;
    facts.connectionType = adapter.ConnectionType;
    facts.defaultGateway = HasDefaultGateway(adapter);
    facts.ipv4Metric = adapter.Ipv4Metric;
    if (adapter.Description != nullptr) facts.description = adapter.Description;
    for (auto* unicast = adapter.FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
        const uint32_t address = Ipv4Of(unicast->Address);
        if (address != 0) facts.addresses.push_back({address, unicast->DadState});
    }
    return facts;
}

// The adapters as the system lists them; false when the list cannot be had
// (an empty list is a list).
bool ReadAdapters(std::vector<AdapterFacts>& adapters)
{
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    const ULONG flags =
        GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_INCLUDE_GATEWAYS;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                      &size);
    }
    if (result == ERROR_NO_DATA) return true;
    if (result != NO_ERROR) return false;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        adapters.push_back(FactsOf(*adapter));
    }
    return true;
}

// Only when the adapter list cannot be read: the addresses the host name
// resolves to, in the resolver's order, loopback and repeats left out.
std::vector<uint32_t> ResolverAddresses(int maxCount)
{
    std::vector<uint32_t> list;
    char hostName[128] = {};
    if (gethostname(hostName, sizeof hostName - 1) != 0) return list;
    const hostent* host = gethostbyname(hostName);
    if (host == nullptr || host->h_addrtype != AF_INET || host->h_length != sizeof(in_addr)) return list;
    for (char** entry = host->h_addr_list; *entry != nullptr && static_cast<int>(list.size()) < maxCount; ++entry) {
        uint32_t address = 0;
        std::memcpy(&address, *entry, sizeof address);
        if ((ntohl(address) >> 24) == 127) continue;
        bool listed = false;
        for (const uint32_t known : list) listed = listed || known == address;
        if (!listed) list.push_back(address);
    }
    return list;
}

} // namespace

int ListLocalIpv4Addresses(char (*addresses)[kAddressTextSize], int maxCount)
{
    if (maxCount <= 0) return 0;
    std::vector<AdapterFacts> adapters;
    const std::vector<uint32_t> list =
        ReadAdapters(adapters) ? ChooseLocalAddresses(adapters, maxCount) : ResolverAddresses(maxCount);
    int count = 0;
    for (const uint32_t address : list) {
        in_addr inet{};
        inet.s_addr = address;
        char text[kAddressTextSize] = {};
        if (inet_ntop(AF_INET, &inet, text, sizeof text) == nullptr) continue;
        std::memcpy(addresses[count], text, sizeof text);
        ++count;
    }
    return count;
}
