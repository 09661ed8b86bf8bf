#include "tests/fakes/device_replies.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "protocol/endpoints.h"

namespace {

void PutLittleEndian32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutText(Bytes& bytes, size_t at, const std::string& text, size_t width)
{
    std::memcpy(bytes.data() + at, text.data(), std::min(text.size(), width));
}

Bytes ReplyHeader(uint8_t kind, const Bytes& requester, const HwAddress& hw, const Ipv4& ip, size_t length)
{
    Bytes bytes(length, 0);
    bytes[0] = kind;
    std::copy(requester.begin(), requester.end(), bytes.begin() + 1);
    std::copy(hw.begin(), hw.end(), bytes.begin() + 11);
    std::copy(ip.begin(), ip.end(), bytes.begin() + 17);
    return bytes;
}

bool AddressedTo(const Bytes& request, const DeviceProfile& profile)
{
    return request.size() >= 22 &&
           std::equal(profile.hwAddress.begin(), profile.hwAddress.end(), request.begin() + 11) &&
           std::equal(profile.ipv4.begin(), profile.ipv4.end(), request.begin() + 17);
}

Ipv4 ParseDotted(const std::string& text)
{
    Ipv4 ip{};
    unsigned parts[4] = {};
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) == 4) {
        for (int i = 0; i < 4; ++i) ip[i] = static_cast<uint8_t>(parts[i]);
    }
    return ip;
}

} // namespace

Bytes OurClientId()
{
    // Six bytes of the standard's minimal generator, seeded by the clock's
    // seed, then four zeros.
    std::minstd_rand generator(FakeLan::kFirstSeed);
    Bytes id(kClientIdSize, 0);
    for (int i = 0; i < kClientIdCheckedBytes; ++i) id[i] = static_cast<uint8_t>(generator() & 0xFF);
    return id;
}

Bytes ForeignClientId()
{
    Bytes foreign = OurClientId();
    foreign[0] ^= 0xFF;
    return foreign;
}

Bytes DiscoveryReply(const DeviceProfile& device, const Bytes& requester)
{
    const size_t nameLengthAt = device.kind == 2 ? 56 : device.kind == 7 ? 68 : 100;
    Bytes bytes =
        ReplyHeader(device.kind, requester, device.hwAddress, device.ipv4, nameLengthAt + 4 + device.name.size());
    bytes[21] = static_cast<uint8_t>(device.dhcpFlag);
    PutText(bytes, 24, device.netmask, 16);
    PutText(bytes, 40, device.gateway, 16);
    if (device.kind != 2) {
        bytes[56] = device.classCode;
        bytes[57] = device.subclassCode;
    }
    if (device.kind == 8) PutText(bytes, 68, device.model, 32);
    PutLittleEndian32(bytes, nameLengthAt, static_cast<uint32_t>(device.name.size()));
    PutText(bytes, nameLengthAt + 4, device.name, device.name.size());
    return bytes;
}

Bytes QueryReply(const Ipv4& from, const std::string& answer, const Bytes& requester)
{
    Bytes bytes = ReplyHeader(4, requester, {}, from, 28 + answer.size());
    PutText(bytes, 28, answer, answer.size());
    return bytes;
}

Bytes SetReply(const Ipv4& address, const Bytes& requester)
{
    return ReplyHeader(6, requester, {}, address, 24);
}

void ScriptedDevice::Handle(FakeLan& lan, const FakeLan::SentDatagram& datagram)
{
    const Bytes& request = datagram.bytes;
    if (std::find(reachableFrom.begin(), reachableFrom.end(), datagram.endpoint) == reachableFrom.end()) {
        return;
    }
    received.push_back(request);
    const Bytes requester(request.begin() + 1,
                          request.begin() + std::min<ptrdiff_t>(11, static_cast<ptrdiff_t>(request.size())));
    const int endpoint = datagram.endpoint;
    if (request.size() == 11 && request[0] == 1) {
        lan.Deliver(endpoint, DiscoveryReply(profile, requester), latencyMicroseconds);
        return;
    }
    if (!AddressedTo(request, profile)) return;
    const uint8_t subCode = request[21];
    if (request[0] == 3 && subCode == 4) {
        if (!answersLogins) return;
        const std::string payload(request.begin() + 28, request.end());
        const std::string expected = adminUser + "\x55\xAA" + adminPassword;
        lan.Deliver(endpoint, QueryReply(profile.ipv4, payload == expected ? "1" : std::string(1, '\0'), requester),
                    latencyMicroseconds);
    } else if (request[0] == 3 && answers.count(subCode) != 0) {
        lan.Deliver(endpoint, QueryReply(profile.ipv4, answers[subCode], requester), latencyMicroseconds);
    } else if (request[0] == 5 && answersOrders) {
        if (subCode == 1) {
            const std::string newAddress(request.begin() + 60, request.end());
            profile.ipv4 = ParseDotted(newAddress);
            profile.netmask = reinterpret_cast<const char*>(request.data() + 24);
            profile.gateway = reinterpret_cast<const char*>(request.data() + 40);
        } else {
            profile.ipv4 = dhcpLease;
        }
        lan.Deliver(endpoint, SetReply(profile.ipv4, requester), latencyMicroseconds);
    }
}

void Attach(FakeLan& lan, std::vector<ScriptedDevice>& devices)
{
    lan.onSend = [&lan, &devices](const FakeLan::SentDatagram& datagram) {
        for (auto& device : devices) device.Handle(lan, datagram);
    };
}
