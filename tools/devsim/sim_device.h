#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One simulated storage device: what it tells about itself and how it
// answers the requests it hears. The wire format is written out here on its
// own, from the protocol's datagram tables, so that a misreading shared with
// the program cannot hide.

using Octets = std::vector<uint8_t>;
using Ipv4Bytes = std::array<uint8_t, 4>;

struct SimDevice {
    std::string name = "LUMORA-SIM";
    Ipv4Bytes ip = {10, 77, 1, 20};
    std::array<uint8_t, 6> mac = {0x02, 0x4C, 0x55, 0x00, 0x00, 0x01};
    int kind = 8; // discovery reply kind: 2, 7 or 8
    std::string netmask = "255.255.255.0";
    std::string gateway = "10.77.1.1";
    char dhcp = '0';
    int classCode = 3;
    int subclassCode = 3;
    std::string model = "SIM-1";
    std::string volumes = "public";
    std::string domain = "WORKGROUP";
    std::string ssl = "0";
    std::string adminUser = "admin";
    std::string adminPassword;
    Ipv4Bytes dhcpAddress = {10, 77, 1, 99};
    // Request kinds this device leaves unanswered: "discovery", "volumes",
    // "domain", "ssl", "login", "set", "dhcp".
    std::vector<std::string> ignored;
};

// Handles one received datagram. Appends the replies (if any) to `replies`.
// Malformed or short requests, and those for another device, get none.
void HandleRequest(SimDevice& device, const uint8_t* request, size_t length, std::vector<Octets>& replies);

// A discovery reply as another program's discovery would get it: for tests
// that play other traffic at the program.
Octets ForeignDiscoveryReply(const SimDevice& device);

std::string DottedText(const Ipv4Bytes& ip);
bool ParseDotted(const std::string& text, Ipv4Bytes& ip);
