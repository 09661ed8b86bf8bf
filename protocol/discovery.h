#pragma once

#include <cstdint>

// Rebuilds the device list from the devices that answer a discovery request
// on every endpoint. Replies of kinds 7 and 8 are taken only when their class
// codes match the wanted ones (0 matches any); kind 2 is never filtered.
void DiscoverDevices(int32_t wantedClass, int32_t wantedSubclass);
