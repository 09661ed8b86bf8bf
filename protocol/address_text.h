#pragma once

#include <cstdint>

#include "platform/socket_layer.h"

// IPv4 addresses as the program holds them: dotted texts of the form
// "%d.%d.%d.%d", compared byte for byte, and 4 bytes in network order.

// Writes the dotted text of four address bytes, first byte first.
void FormatAddressText(const uint8_t* bytes, char (&text)[kAddressTextSize]);

// "00:1a:2b:3c:4d:5e": six hardware address bytes, first byte first.
constexpr int kHwAddressTextSize = 18;
void FormatHardwareAddress(const uint8_t* bytes, char (&text)[kHwAddressTextSize]);

// Reads the classic one-to-four-part address forms ("10.1", "0x7f.1",
// "012.0.0.1", trailing white space allowed). Returns 1 and, when `address`
// is given, stores the address in network byte order; 0 on a malformed text.
int ParseIpv4Text(const char* text, uint32_t* address);

// The address of a text in network byte order, or all ones (255.255.255.255)
// for a text that is not an address.
uint32_t InetAddr(const char* text);

// The four bytes of an address held in network byte order.
void AddressBytes(uint32_t networkOrder, uint8_t* bytes);

// An address held in network byte order as a number, its first part most
// significant: what an address field holds, and the order addresses sort in.
uint32_t AddressNumber(uint32_t networkOrder);
