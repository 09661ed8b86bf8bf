#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/fakes/fake_lan.h"

// Device datagrams for the tests, laid out here byte by byte from the
// protocol's tables rather than with the program's own readers and builders.

using Ipv4 = std::array<uint8_t, 4>;
using HwAddress = std::array<uint8_t, 6>;

struct DeviceProfile {
    uint8_t kind = 2;
    std::string name = "STORAGE-1";
    HwAddress hwAddress = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    Ipv4 ipv4 = {192, 168, 0, 32};
    char dhcpFlag = '0';
    std::string netmask = "255.255.255.0";
    std::string gateway = "192.168.0.1";
    uint8_t classCode = 3;
    uint8_t subclassCode = 3;
    std::string model = "LX-4";
};

// The client id the program makes from the fake LAN's first seed and puts
// in its requests; replies echo it.
Bytes OurClientId();
Bytes ForeignClientId();

Bytes DiscoveryReply(const DeviceProfile& device, const Bytes& requester = OurClientId());
Bytes QueryReply(const Ipv4& from, const std::string& answer, const Bytes& requester = OurClientId());
Bytes SetReply(const Ipv4& address, const Bytes& requester = OurClientId());

// A device on the fake LAN that answers what is sent to it, as a real one
// would, after `latencyMicroseconds`.
struct ScriptedDevice {
    DeviceProfile profile;
    std::vector<int> reachableFrom = {0};
    std::map<uint8_t, std::string> answers; // by sub-code
    std::string adminUser = "admin";
    std::string adminPassword;
    Ipv4 dhcpLease = {192, 168, 0, 77};
    bool answersOrders = true;
    bool answersLogins = true;
    int64_t latencyMicroseconds = 3000;
    std::vector<Bytes> received;

    void Handle(FakeLan& lan, const FakeLan::SentDatagram& datagram);
};

// Lets every device of `devices` hear what the program sends.
void Attach(FakeLan& lan, std::vector<ScriptedDevice>& devices);
