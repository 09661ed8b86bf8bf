#include "protocol/address_text.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigitValue(char c)
{
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one part from `text`; a part may be empty and is then 0. Digits 8
// and 9 are taken in octal parts too, with their decimal values.
const char* ReadPart(const char* text, uint32_t& value)
{
    uint32_t base = 10;
    value = 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    } else if (text[0] == '0') {
        base = 8;
        text += 1;
    }
    for (;; ++text) {
        const char c = *text;
        if (c >= '0' && c <= '9') {
            value = value * base + static_cast<uint32_t>(c - '0');
        } else if (base == 16 && HexDigitValue(c) >= 0) {
            value = value * 16 + static_cast<uint32_t>(HexDigitValue(c));
        } else {
            return text;
        }
    }
}

bool Combine(const uint32_t* parts, int storedParts, uint32_t last, uint32_t& address)
{
    switch (storedParts) {
    case 0: address = last; return true;
    case 1:
        if (last > 0xFFFFFFu) return false;
        address = (parts[0] << 24) | last;
        return true;
    case 2:
        if (last > 0xFFFFu) return false;
        address = (parts[0] << 24) | (parts[1] << 16) | last;
        return true;
    default:
        if (last > 0xFFu) return false;
        address = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | last;
        return true;
    }
}

uint32_t ToNetworkOrder(uint32_t hostOrder)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(hostOrder >> 24), static_cast<uint8_t>(hostOrder >> 16),
                        static_cast<uint8_t>(hostOrder >> 8), static_cast<uint8_t>(hostOrder)};
    uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, bytes, sizeof networkOrder);
    return networkOrder;
}

} // namespace

void FormatAddressText(const uint8_t* bytes, char (&text)[kAddressTextSize])
{
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

void FormatHardwareAddress(const uint8_t* bytes, char (&text)[kHwAddressTextSize])
{
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
}

int ParseIpv4Text(const char* text, uint32_t* address)
{
    uint32_t parts[3] = {};
    int storedParts = 0;
    uint32_t value = 0;
    for (;;) {
        text = ReadPart(text, value);
        if (*text != '.') break;
        if (storedParts == 3 || value > 255) return 0;
        parts[storedParts++] = value;
        ++text;
    }
    for (; *text != '\0'; ++text) {
        if (!IsWhiteSpace(*text)) return 0;
    }
    uint32_t hostOrder = 0;
    if (!Combine(parts, storedParts, value, hostOrder)) return 0;
    if (address != nullptr) *address = ToNetworkOrder(hostOrder);
    return 1;
}

uint32_t InetAddr(const char* text)
{
    uint32_t address = 0;
    return ParseIpv4Text(text, &address) ? address : 0xFFFFFFFFu;
}

void AddressBytes(uint32_t networkOrder, uint8_t* bytes)
{
    std::memcpy(bytes, &networkOrder, 4);
}

uint32_t AddressNumber(uint32_t networkOrder)
{
    uint8_t bytes[4];
    AddressBytes(networkOrder, bytes);
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
