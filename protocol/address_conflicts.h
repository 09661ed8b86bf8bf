#pragma once

#include <cstdint>

#include "protocol/datagrams.h"

// Devices of the last discovery that answered at an address another device
// had answered at first: the list keeps the first one only, and this says
// who else was there. A device heard twice (both copies of the request, or
// through two local addresses) has one hardware address, and is no conflict.
constexpr int kMaxAddressConflicts = 16;

struct AddressConflict {
    char ipText[kAddressTextSize];
    uint8_t listedHwAddress[kHwAddressSize]; // the device the list holds
    uint8_t otherHwAddress[kHwAddressSize];  // the one whose reply was dropped
};

// Fixed-size, as every record of a discovery: past the last slot, a further
// conflict is not recorded.
struct AddressConflicts {
    int32_t count;
    AddressConflict conflicts[kMaxAddressConflicts];
};

void ClearAddressConflicts(AddressConflicts& conflicts);

// Records that `otherHwAddress` answered at `ipText`, where the device of
// `listedHwAddress` is listed; nothing when both are the same device or the
// pair is recorded already.
void NoteAddressConflict(AddressConflicts& conflicts, const char* ipText, const uint8_t* listedHwAddress,
                         const uint8_t* otherHwAddress);
