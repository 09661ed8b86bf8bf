#include "platform/win32/local_address_choice.h"

// winsock2.h must come before windows.h.
#include <winsock2.h>
#include <iphlpapi.h>

#include <algorithm>
#include <cwchar>
#include <tuple>

namespace {

// The host side of every Hyper-V switch (the Default Switch, WSL's, one of
// the user's own) is an Ethernet adapter by every number the list gives;
// only its driver's description tells it apart.
const wchar_t* const kHyperVDescription = L"Hyper-V Virtual Ethernet Adapter";

// Adapters that cannot take part at all: a PPP or tunnel link carries no
// group traffic to a LAN a device can be on, and its join fails.
bool IsUsable(const AdapterFacts& adapter)
{
    if (!adapter.up || !adapter.multicast) return false;
    switch (adapter.ifType) {
    case IF_TYPE_SOFTWARE_LOOPBACK:
    case IF_TYPE_PPP:
    case IF_TYPE_TUNNEL: return false;
    default: return adapter.tunnelType == TUNNEL_TYPE_NONE;
    }
}

// A virtual adapter reaches virtual machines or a private link, not the LAN
// the devices usually are on. Anything not known to be one counts as physical.
bool IsVirtual(const AdapterFacts& adapter)
{
    if (adapter.ifType == IF_TYPE_PROP_VIRTUAL) return true;
    if (adapter.connectionType != NET_IF_CONNECTION_DEDICATED) return true;
    const size_t prefixLength = std::wcslen(kHyperVDescription);
    return adapter.description.compare(0, prefixLength, kHyperVDescription) == 0;
}

// Lower ranks come first.
int Rank(const AdapterFacts& adapter)
{
    return (IsVirtual(adapter) ? 2 : 0) + (adapter.defaultGateway ? 0 : 1);
}

bool IsLoopback(uint32_t address)
{
    return (ntohl(address) >> 24) == 127;
}

struct Candidate {
    int rank;
    unsigned long metric;
    uint32_t hostOrder;
    uint32_t address;

    bool operator<(const Candidate& other) const
    {
        return std::tie(rank, metric, hostOrder) < std::tie(other.rank, other.metric, other.hostOrder);
    }
};

} // namespace

std::vector<uint32_t> ChooseLocalAddresses(const std::vector<AdapterFacts>& adapters, int maxCount)
{
    std::vector<Candidate> candidates;
    for (const AdapterFacts& adapter : adapters) {
        if (!IsUsable(adapter)) continue;
        for (const AdapterFacts::Address& entry : adapter.addresses) {
            if (entry.dadState != IpDadStatePreferred || IsLoopback(entry.address)) continue;
            candidates.push_back({Rank(adapter), adapter.ipv4Metric, ntohl(entry.address), entry.address});
        }
    }
    std::sort(candidates.begin(), candidates.end());
    std::vector<uint32_t> chosen;
    for (const Candidate& candidate : candidates) {
        if (static_cast<int>(chosen.size()) >= maxCount) break;
        // An address on two adapters is one endpoint, on the better placed one.
        if (std::find(chosen.begin(), chosen.end(), candidate.address) != chosen.end()) continue;
        chosen.push_back(candidate.address);
    }
    return chosen;
}
