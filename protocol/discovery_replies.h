#pragma once

#include <cstdint>

#include "protocol/address_conflicts.h"
#include "protocol/datagrams.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"

// What both ways of discovering share: the request, and how a datagram
// becomes a device record.

constexpr int kDiscoveryPolls = 32;
constexpr int kDiscoverySendPauseMilliseconds = 50;
constexpr int kDiscoveryPollPauseMilliseconds = 20;

// The fields of `reply` when it is a discovery reply of ours that the
// wanted codes let through: 1, or 0 for a datagram to drop.
int ReadWantedReply(const ClientId& clientId, const ReceiveBuffer& reply, int32_t wantedClass, int32_t wantedSubclass,
                    DiscoveryReplyFields& fields);

// Appends a record for the reply unless one has its address already: the
// first reply for an address wins, whichever endpoint or kind brought it. A
// dropped reply from another device at that address goes into `conflicts`.
void TakeReply(DeviceList& deviceList, AddressConflicts& conflicts, const DiscoveryReplyFields& fields, int endpoint);

// The length of one endpoint's collection: its polls and pauses, nominally.
int64_t DiscoveryCollectionMilliseconds();
