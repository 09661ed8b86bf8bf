#include "tools/devsim/sim_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kRequestHeader = 11;   // kind and the 10-byte client id
constexpr size_t kAddressedHeader = 24; // + identity, sub-code, two zero bytes
constexpr size_t kSetFixedPart = 60;

void PutU32(Octets& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
    out[at + 2] = static_cast<uint8_t>(value >> 16);
    out[at + 3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// A text in a fixed field: at most width - 1 bytes, so its NUL stays inside.
void PutFixedText(Octets& out, size_t at, const std::string& text, size_t width)
{
    const size_t n = std::min(text.size(), width - 1);
    std::memcpy(out.data() + at, text.data(), n);
}

// The header of every reply: kind, the requester's client id echoed, and the
// device's own hardware address and address.
Octets Reply(const SimDevice& device, uint8_t kind, const uint8_t* clientId, size_t length)
{
    Octets out(length, 0);
    out[0] = kind;
    std::memcpy(out.data() + 1, clientId, 10);
    std::memcpy(out.data() + 11, device.mac.data(), 6);
    std::memcpy(out.data() + 17, device.ip.data(), 4);
    return out;
}

Octets DiscoveryReplyFor(const SimDevice& device, const uint8_t* clientId)
{
    const size_t lengthAt = device.kind == 2 ? 56 : device.kind == 7 ? 68 : 100;
    const size_t nameLength = std::min<size_t>(device.name.size(), 255);
    Octets out = Reply(device, static_cast<uint8_t>(device.kind), clientId, lengthAt + 4 + nameLength);
    out[21] = static_cast<uint8_t>(device.dhcp);
    PutFixedText(out, 24, device.netmask, 16);
    PutFixedText(out, 40, device.gateway, 16);
    if (device.kind != 2) {
        out[56] = static_cast<uint8_t>(device.classCode);
        out[57] = static_cast<uint8_t>(device.subclassCode);
    }
    if (device.kind == 8) PutFixedText(out, 68, device.model, 32);
    PutU32(out, lengthAt, static_cast<uint32_t>(nameLength));
    std::memcpy(out.data() + lengthAt + 4, device.name.data(), nameLength);
    return out;
}

Octets AnswerReply(const SimDevice& device, const uint8_t* clientId, const std::string& answer)
{
    Octets out = Reply(device, 4, clientId, 28 + answer.size() + 1);
    std::memcpy(out.data() + 28, answer.data(), answer.size());
    return out;
}

Octets LoginReply(const SimDevice& device, const uint8_t* clientId, bool accepted)
{
    Octets out = Reply(device, 4, clientId, 29);
    out[28] = accepted ? '1' : 0;
    return out;
}

bool Ignores(const SimDevice& device, const char* what)
{
    return std::find(device.ignored.begin(), device.ignored.end(), what) != device.ignored.end();
}

bool AddressedToMe(const SimDevice& device, const uint8_t* request)
{
    return std::memcmp(request + 11, device.mac.data(), 6) == 0 && std::memcmp(request + 17, device.ip.data(), 4) == 0;
}

// The login payload: user name, 0x55 0xAA, password, counted by its length
// field. Anything that does not add up is refused.
bool LoginMatches(const SimDevice& device, const uint8_t* request, size_t length)
{
    const uint32_t payloadLength = GetU32(request + 24);
    if (payloadLength < 2 || payloadLength > length - 28) return false;
    const std::string payload(reinterpret_cast<const char*>(request + 28), payloadLength);
    return payload == device.adminUser + "\x55\xAA" + device.adminPassword;
}

std::string FieldText(const uint8_t* at, size_t width)
{
    const auto* text = reinterpret_cast<const char*>(at);
    return {text, strnlen(text, width)};
}

void HandleQuestion(SimDevice& device, const uint8_t* request, size_t length, std::vector<Octets>& replies)
{
    const uint8_t* clientId = request + 1;
    switch (request[21]) {
    case 3:
        if (!Ignores(device, "volumes")) replies.push_back(AnswerReply(device, clientId, device.volumes));
        break;
    case 18:
        if (!Ignores(device, "domain")) replies.push_back(AnswerReply(device, clientId, device.domain));
        break;
    case 19:
        if (!Ignores(device, "ssl")) replies.push_back(AnswerReply(device, clientId, device.ssl));
        break;
    case 4:
        if (!Ignores(device, "login") && length >= 28) {
            replies.push_back(LoginReply(device, clientId, LoginMatches(device, request, length)));
        }
        break;
    default: break;
    }
}

void HandleOrder(SimDevice& device, const uint8_t* request, size_t length, std::vector<Octets>& replies)
{
    if (length < kSetFixedPart) return;
    const uint8_t* clientId = request + 1;
    if (request[21] == 1 && !Ignores(device, "set")) {
        const uint32_t n = GetU32(request + 56);
        if (n == 0 || n > 15 || n > length - kSetFixedPart) return;
        Ipv4Bytes newIp{};
        if (!ParseDotted(std::string(reinterpret_cast<const char*>(request + 60), n), newIp)) return;
        device.ip = newIp;
        device.netmask = FieldText(request + 24, 16);
        device.gateway = FieldText(request + 40, 16);
        device.dhcp = '0';
        replies.push_back(Reply(device, 6, clientId, 24));
    } else if (request[21] == 2 && !Ignores(device, "dhcp")) {
        device.ip = device.dhcpAddress;
        device.dhcp = '1';
        replies.push_back(Reply(device, 6, clientId, 24));
    }
}

} // namespace

void HandleRequest(SimDevice& device, const uint8_t* request, size_t length, std::vector<Octets>& replies)
{
    if (length < kRequestHeader) return;
    if (request[0] == 1) {
        if (!Ignores(device, "discovery")) replies.push_back(DiscoveryReplyFor(device, request + 1));
        return;
    }
    if (length < kAddressedHeader || !AddressedToMe(device, request)) return;
    if (request[0] == 3 && length >= 28) HandleQuestion(device, request, length, replies);
    if (request[0] == 5) HandleOrder(device, request, length, replies);
}

Octets ForeignDiscoveryReply(const SimDevice& device)
{
    const uint8_t foreignId[10] = {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0, 0, 0, 0};
    return DiscoveryReplyFor(device, foreignId);
}

std::string DottedText(const Ipv4Bytes& ip)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    return text;
}

bool ParseDotted(const std::string& text, Ipv4Bytes& ip)
{
    unsigned parts[4] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (parts[i] > 255) return false;
        ip[i] = static_cast<uint8_t>(parts[i]);
    }
    return true;
}
