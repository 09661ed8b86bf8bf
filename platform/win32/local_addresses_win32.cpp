#include "platform/win32/local_addresses_win32.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstring>
#include <vector>

namespace {

bool IsLoopback(in_addr address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}

// Appends `address` unless it is loopback, listed already, or the list is full.
void Add(std::vector<in_addr>& list, in_addr address, int maxCount)
{
    if (IsLoopback(address) || static_cast<int>(list.size()) >= maxCount) return;
    for (const in_addr& listed : list) {
        if (listed.s_addr == address.s_addr) return;
    }
    list.push_back(address);
}

void AddResolverAddresses(std::vector<in_addr>& list, int maxCount)
{
    char hostName[128] = {};
    if (gethostname(hostName, sizeof hostName - 1) != 0) return;
    const hostent* host = gethostbyname(hostName);
    if (host == nullptr || host->h_addrtype != AF_INET || host->h_length != sizeof(in_addr)) return;
    for (char** entry = host->h_addr_list; *entry != nullptr; ++entry) {
        in_addr address{};
        std::memcpy(&address, *entry, sizeof address);
        Add(list, address, maxCount);
    }
}

void AddAdapterAddresses(std::vector<in_addr>& list, int maxCount)
{
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.resize(size);
        result = GetAdaptersAddresses(AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()),
                                      &size);
    }
    if (result != NO_ERROR) return;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || (adapter->Flags & IP_ADAPTER_NO_MULTICAST) != 0) continue;
        if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr; unicast = unicast->Next) {
            const sockaddr* socketAddress = unicast->Address.lpSockaddr;
            if (socketAddress == nullptr || socketAddress->sa_family != AF_INET) continue;
            Add(list, reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr, maxCount);
        }
    }
}

} // namespace

int ListLocalIpv4Addresses(char (*addresses)[kAddressTextSize], int maxCount)
{
    if (maxCount <= 0) return 0;
    std::vector<in_addr> list;
    AddResolverAddresses(list, maxCount);
    if (list.empty()) AddAdapterAddresses(list, maxCount);
    int count = 0;
    for (const in_addr& address : list) {
        char text[kAddressTextSize] = {};
        if (inet_ntop(AF_INET, &address, text, sizeof text) == nullptr) continue;
        std::memcpy(addresses[count], text, sizeof text);
        ++count;
    }
    return count;
}
