/*
 * Works out the order a title click asks for and lists the devices in it. The sort moves pointers,
 * not records, so the device list keeps its own order, and the result is usable only while the
 * list's records live.
 */
#include "devices/device_order.h"

#include <algorithm>
#include <cstring>

#include "devices/device_cells.h"
#include "protocol/address_text.h"

namespace {

bool IsDeviceColumn(int column)
{
    return column >= 0 && column < kDeviceColumnCount;
}

// Only ASCII letters fold: a name's other bytes compare as they are.
int CompareIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Bytes compare as unsigned, so those above 127 come after ASCII. The terminating 0 is
        // below every other byte, which puts a name before its longer extensions.
        const auto x = static_cast<unsigned char>(*a >= 'A' && *a <= 'Z' ? *a - 'A' + 'a' : *a);
        const auto y = static_cast<unsigned char>(*b >= 'A' && *b <= 'Z' ? *b - 'A' + 'a' : *b);
        if (x != y || x == 0) return x < y ? -1 : (x > y ? 1 : 0);
    }
}

// An address text's number, for a compare by number; false for a text
// that is no address.
bool AddressValue(const char* text, uint32_t& value)
{
    uint32_t networkOrder = 0;
    if (ParseIpv4Text(text, &networkOrder) == 0) return false;
    value = AddressNumber(networkOrder);
    return true;
}

int CompareAddresses(const char* a, const char* b)
{
    uint32_t x = 0;
    uint32_t y = 0;
    const bool xIs = AddressValue(a, x);
    const bool yIs = AddressValue(b, y);
    if (xIs != yIs) return xIs ? -1 : 1;
    if (!xIs) return std::strcmp(a, b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareRecords(const DeviceRecord& a, const DeviceRecord& b, int column)
{
    // The column must be in range here; DevicesInOrder checks it before sorting.
    const DeviceField field = kDeviceColumns[column].shows;
    const char* x = DeviceFieldText(a, field);
    const char* y = DeviceFieldText(b, field);
    return field == DeviceField::kName ? CompareIgnoringCase(x, y) : CompareAddresses(x, y);
}

} // namespace

SortOrder SortOrderAfterTitleClick(SortOrder current, int column)
{
    if (!IsDeviceColumn(column)) return current;
    // A repeated click only flips the direction; another column starts ascending.
    if (current.column == column) return {column, !current.descending};
    return {column, false};
}

std::vector<const DeviceRecord*> DevicesInOrder(const DeviceList& list, SortOrder order)
{
    std::vector<const DeviceRecord*> records;
    for (const DeviceRecord* record = list.head; record != nullptr; record = record->next) records.push_back(record);
    if (!IsDeviceColumn(order.column)) return records;
    std::stable_sort(records.begin(), records.end(), [order](const DeviceRecord* a, const DeviceRecord* b) {
        const int compared = CompareRecords(*a, *b, order.column);
        // Both directions are strict, as the sort requires, so equal records keep the list's order
        // even when descending.
        return order.descending ? compared > 0 : compared < 0;
    });
    return records;
}
