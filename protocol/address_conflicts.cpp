#include "protocol/address_conflicts.h"

#include <cstring>

#include "protocol/bounded_text.h"

namespace {

bool SameHardware(const uint8_t* a, const uint8_t* b)
{
    return std::memcmp(a, b, kHwAddressSize) == 0;
}

} // namespace

void ClearAddressConflicts(AddressConflicts& conflicts)
{
    conflicts = AddressConflicts{};
}

void NoteAddressConflict(AddressConflicts& conflicts, const char* ipText, const uint8_t* listedHwAddress,
                         const uint8_t* otherHwAddress)
{
    if (SameHardware(listedHwAddress, otherHwAddress)) return;
    for (int i = 0; i < conflicts.count; ++i) {
        const AddressConflict& known = conflicts.conflicts[i];
        if (std::strcmp(known.ipText, ipText) == 0 && SameHardware(known.otherHwAddress, otherHwAddress)) return;
    }
    if (conflicts.count >= kMaxAddressConflicts) return;
    AddressConflict& conflict = conflicts.conflicts[conflicts.count++];
    CopyTextField(conflict.ipText, ipText);
    std::memcpy(conflict.listedHwAddress, listedHwAddress, kHwAddressSize);
    std::memcpy(conflict.otherHwAddress, otherHwAddress, kHwAddressSize);
}
