#pragma once

#include <cstring>

#include "protocol/address_conflicts.h"
#include "protocol/bounded_text.h"

// Conflicts whose notice is the widest the line can be given: the longest
// address, hardware addresses of wide digits, and a two-digit count of more.
inline AddressConflicts WidestConflicts()
{
    AddressConflicts conflicts{};
    conflicts.count = kMaxAddressConflicts;
    for (AddressConflict& conflict : conflicts.conflicts) {
        CopyTextField(conflict.ipText, "192.168.100.200");
        std::memset(conflict.listedHwAddress, 0x88, sizeof conflict.listedHwAddress);
        std::memset(conflict.otherHwAddress, 0x80, sizeof conflict.otherHwAddress);
    }
    return conflicts;
}
