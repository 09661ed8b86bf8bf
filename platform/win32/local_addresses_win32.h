#pragma once

#include "platform/socket_layer.h"

// The computer's IPv4 addresses, at most maxCount, each once, as dotted
// texts: those of its adapters that can reach a device's LAN, in the order
// ChooseLocalAddresses gives them (local_address_choice.h). Only when the
// adapter list cannot be read, those its host name resolves to, in the
// resolver's order. Needs Winsock started.
int ListLocalIpv4Addresses(char (*addresses)[kAddressTextSize], int maxCount);
