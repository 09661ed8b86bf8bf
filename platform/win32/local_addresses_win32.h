#pragma once

#include "platform/socket_layer.h"

// The computer's IPv4 addresses, at most maxCount, each once, in a stable
// order: those its host name resolves to, in the resolver's order, and when
// the resolver names none but loopback, those of the adapters that are up
// and can carry multicast, in the adapters' order. Needs Winsock started.
int ListLocalIpv4Addresses(char (*addresses)[kAddressTextSize], int maxCount);
