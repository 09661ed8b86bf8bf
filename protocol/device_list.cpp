/*
 * Keeps the discovered devices in a singly linked list with its own head, tail and count. Lookups
 * scan from the head by address text, and the pointers they return are good until FreeDeviceList
 * releases the records.
 */
#include "protocol/device_list.h"

#include <cstring>
#include <new>

#include "protocol/linked_list.h"

void FreeDeviceList(DeviceList& deviceList)
{
    ReleaseList(deviceList);
}

DeviceRecord* AppendDeviceRecord(DeviceList& deviceList)
{
    // The parentheses zero every field, so the texts start empty and next is null.
    auto* record = new (std::nothrow) DeviceRecord();
    if (record != nullptr) AppendToList(deviceList, record);
    return record;
}

DeviceRecord* FindDeviceByAddress(const DeviceList& deviceList, const char* ipText)
{
    for (DeviceRecord* record = deviceList.head; record != nullptr; record = record->next) {
        if (std::strcmp(record->ipText, ipText) == 0) return record;
    }
    return nullptr;
}

bool DeviceListContains(const DeviceList& deviceList, const char* ipText)
{
    return FindDeviceByAddress(deviceList, ipText) != nullptr;
}

DeviceIdentity IdentityOf(const DeviceRecord& record)
{
    DeviceIdentity identity{};
    std::memcpy(identity.hwAddress, record.hwAddress, sizeof identity.hwAddress);
    std::memcpy(identity.ipv4, record.ipv4, sizeof identity.ipv4);
    return identity;
}
