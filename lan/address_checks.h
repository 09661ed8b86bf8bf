#pragma once

#include <optional>

#include "platform/message_icon.h"
#include "protocol/endpoints.h"

// The checks on the addresses typed into the LAN box before a static
// configuration is sent. Pure functions of the typed parts: each says which
// failure happened, and the caller shows it and moves the focus.

enum class AddressKind { IpAddress, SubnetMask, Gateway };

// An address field as typed: four parts 0 to 255, an empty part read as 0,
// and whether all four are empty.
struct TypedAddress {
    int parts[4];
    bool blank;
};

// A failed check: the message box to show, and the field and part (0 to 3)
// to put the focus in, or none and -1. The window knows its fields' controls.
struct CheckFailure {
    const char* message = nullptr;
    const char* caption = nullptr;
    MessageIcon icon = MessageIcon::Stop;
    std::optional<AddressKind> field;
    int part = -1;
};

// The digit rules of one field; a blank gateway passes with no part looked at.
int CheckAddressDigits(AddressKind kind, const TypedAddress& address, CheckFailure& failure);
// A netmask is ones then zeros, its first part not 0.
int CheckNetmaskBits(const int (&mask)[4]);
// The gateway lies in the address's subnet and is neither its network nor
// its broadcast address.
int CheckGatewayInSubnet(const int (&ip)[4], const int (&mask)[4], const int (&gateway)[4]);

// The texts of a configuration that passed, each "%d.%d.%d.%d" (the gateway
// empty when all its parts are 0). The address and the netmask texts are
// made as soon as their digit rules pass, so a later failure leaves them
// ready; ipPassed and netmaskPassed tell which are.
struct StaticConfiguration {
    char ipText[kAddressTextSize];
    char netmaskText[kAddressTextSize];
    char gatewayText[kAddressTextSize];
    int ipPassed;
    int netmaskPassed;
};

// Every check in order, stopping at the first failure.
int CheckStaticConfiguration(const TypedAddress& ip, const TypedAddress& netmask, const TypedAddress& gateway,
                             StaticConfiguration& configuration, CheckFailure& failure);

// "%d.%d.%d.%d" of four parts.
void FormatDottedParts(const int (&parts)[4], char (&text)[kAddressTextSize]);
