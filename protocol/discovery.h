#pragma once

#include <cstdint>

struct ProtocolSession;

// Rebuilds the device list from the devices that answer a discovery request
// on every endpoint. Replies of kinds 7 and 8 are taken only when their class
// codes match the wanted ones (0 matches any); kind 2 is never filtered.
//
// Every endpoint is asked and heard at once, each with its own polls and
// deadline; the list comes out as if they had been heard one after another:
// endpoint by endpoint, and within one in arrival order.
void DiscoverDevices(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass);

// The same requests, for one device: the listening ends as soon as a wanted
// reply from `ipText` has been taken, on whichever endpoint; the list holds
// what was taken until then. Replies already queued are read without the
// polls' pauses, so its place in the queue costs no time. An address that
// does not parse is heard out.
void DiscoverDevice(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass, const char* ipText);

// The same, one endpoint after another: about a second each. Kept as the
// reference the concurrent discovery is checked against.
void DiscoverDevicesInTurn(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass);

// How long a discovery lasts when nothing answers, nominally: the sends and
// one collection, whatever the number of endpoints.
int64_t DiscoveryMilliseconds();
