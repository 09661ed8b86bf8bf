#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the program needs to know of one network adapter to decide whether
// its IPv4 addresses can carry the protocol, as the adapter list reports it.
// Types and states keep the adapter list's own numbers (IfType, TunnelType,
// NET_IF_CONNECTION_TYPE, IP_DAD_STATE), so the choice reads like the list.
struct AdapterFacts {
    struct Address {
        uint32_t address; // network byte order
        int dadState;
    };
    unsigned long ifType;
    bool up;
    bool multicast;
    unsigned long tunnelType;
    int connectionType;
    bool defaultGateway;
    unsigned long ipv4Metric;
    std::wstring description;
    std::vector<Address> addresses;
};

// The addresses requests may leave through, at most maxCount, each once, in
// an order that depends only on the adapters, not on the order they are
// listed in: physical adapters before virtual ones, within each those with a
// default gateway first, then by route metric and by address. Adapters that
// are down, cannot carry multicast, are loopback, tunnels or PPP links are
// left out, and so are addresses not in the preferred state.
std::vector<uint32_t> ChooseLocalAddresses(const std::vector<AdapterFacts>& adapters, int maxCount);
