#include "lan/address_checks.h"

#include <cstdio>
#include <cstring>

#include "platform/translations.h"

namespace {

struct DigitRule {
    int low;
    int high;
    const char* message;
};

// Per kind, the accepted range of each part and what is said outside it.
const DigitRule kIpRules[4] = {
    {1, 254, CatalogText("Invalid IP address in 1st digit. It should be 1-254.")},
    {0, 254, CatalogText("Invalid IP address in 2nd digit. It should be 0-254.")},
    {0, 254, CatalogText("Invalid IP address in 3rd digit. It should be 0-254.")},
    {1, 254, CatalogText("Invalid IP address in 4th digit. It should be 1-254.")},
};
const DigitRule kNetmaskRules[4] = {
    {1, 255, CatalogText("Invalid subnet mask address in 1st digit. It should be 1-255.")},
    {0, 255, CatalogText("Invalid subnet mask address in 2nd digit. It should be 0-255.")},
    {0, 255, CatalogText("Invalid subnet mask address in 3rd digit. It should be 0-255.")},
    {0, 254, CatalogText("Invalid subnet mask address in 4th digit. It should be 0-254.")},
};
const DigitRule kGatewayRules[4] = {
    {1, 255, CatalogText("Invalid gateway IP address in 1st digit. It should be 1-255.")},
    {0, 255, CatalogText("Invalid gateway IP address in 2nd digit. It should be 0-255.")},
    {0, 255, CatalogText("Invalid gateway IP address in 3rd digit. It should be 0-255.")},
    {1, 254, CatalogText("Invalid gateway IP address in 4th digit. It should be 1-254.")},
};

const DigitRule* RulesOf(AddressKind kind)
{
    switch (kind) {
    case AddressKind::IpAddress: return kIpRules;
    case AddressKind::SubnetMask: return kNetmaskRules;
    case AddressKind::Gateway: return kGatewayRules;
    }
    return kIpRules;
}

int Fail(CheckFailure& failure, const char* message, const char* caption, MessageIcon icon,
         std::optional<AddressKind> field = std::nullopt, int part = -1)
{
    failure = {message, caption, icon, field, part};
    return 0;
}

int Warn(CheckFailure& failure, const char* message)
{
    return Fail(failure, message, CatalogText("Warning"), MessageIcon::Exclamation);
}

int Refuse(CheckFailure& failure, const char* message)
{
    return Fail(failure, message, CatalogText("Error"), MessageIcon::Stop);
}

bool AllZero(const int (&parts)[4])
{
    return parts[0] == 0 && parts[1] == 0 && parts[2] == 0 && parts[3] == 0;
}

} // namespace

int CheckAddressDigits(AddressKind kind, const TypedAddress& address, CheckFailure& failure)
{
    if (kind == AddressKind::Gateway && address.blank) return 1;
    const DigitRule* rules = RulesOf(kind);
    for (int i = 0; i < 4; ++i) {
        const int part = address.parts[i];
        if (part < rules[i].low || part > rules[i].high) {
            return Fail(failure, rules[i].message, CatalogText("Error"), MessageIcon::Information, kind, i);
        }
    }
    return 1;
}

int CheckNetmaskBits(const int (&mask)[4])
{
    if (mask[0] == 0) return 0;
    uint32_t bits = 0;
    for (int part : mask) bits = bits << 8 | (static_cast<uint32_t>(part) & 0xFF);
    // Ones then zeros: the inverted mask plus one is a power of two (or 0).
    const uint32_t zeros = ~bits;
    return (zeros & (zeros + 1)) == 0 ? 1 : 0;
}

int CheckGatewayInSubnet(const int (&ip)[4], const int (&mask)[4], const int (&gateway)[4])
{
    bool isNetwork = true;
    bool isBroadcast = true;
    for (int i = 0; i < 4; ++i) {
        const int network = ip[i] & mask[i];
        const int broadcast = ip[i] | (255 - mask[i]);
        if (gateway[i] != network) isNetwork = false;
        if (gateway[i] != broadcast) isBroadcast = false;
        if ((gateway[i] & mask[i]) != network) return 0;
    }
    return isNetwork || isBroadcast ? 0 : 1;
}

void FormatDottedParts(const int (&parts)[4], char (&text)[kAddressTextSize])
{
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
}

int CheckStaticConfiguration(const TypedAddress& ip, const TypedAddress& netmask, const TypedAddress& gateway,
                             StaticConfiguration& configuration, CheckFailure& failure)
{
    std::memset(&configuration, 0, sizeof configuration);
    if (ip.blank) return Warn(failure, CatalogText("Please input IP address!"));
    if (netmask.blank) return Warn(failure, CatalogText("Please input net mask address!"));
    if (ip.parts[0] == 127) return Warn(failure, CatalogText("IP address input error. Please try again."));
    if (!CheckAddressDigits(AddressKind::IpAddress, ip, failure)) return 0;
    FormatDottedParts(ip.parts, configuration.ipText);
    configuration.ipPassed = 1;
    if (!CheckAddressDigits(AddressKind::SubnetMask, netmask, failure)) return 0;
    FormatDottedParts(netmask.parts, configuration.netmaskText);
    configuration.netmaskPassed = 1;
    if (!CheckAddressDigits(AddressKind::Gateway, gateway, failure)) return 0;
    if (!CheckNetmaskBits(netmask.parts))
        return Refuse(failure, CatalogText("Netmask address input invalid. Please try again."));
    // The text names no field: the focus in the gateway shows which one.
    if (!gateway.blank && !CheckGatewayInSubnet(ip.parts, netmask.parts, gateway.parts)) {
        return Fail(failure, CatalogText("You enter incorrect TCP/IP configuration. Please try again."),
                    CatalogText("Error"), MessageIcon::Stop, AddressKind::Gateway, 0);
    }
    if (!AllZero(gateway.parts)) FormatDottedParts(gateway.parts, configuration.gatewayText);
    return 1;
}
