#pragma once

#include <cstdint>

#include "protocol/datagrams.h"

// One discovered device. ipText is always the dotted form of ipv4.
struct DeviceRecord {
    char name[kDeviceNameSize];
    char ipText[kAddressTextSize];
    char netmaskText[kTextFieldWidth];
    char gatewayText[kTextFieldWidth];
    char dhcpFlag[8];
    uint8_t hwAddress[kHwAddressSize];
    uint8_t ipv4[4];
    int32_t endpointIndex;
    DeviceRecord* next;
};

// The devices of the last discovery, in the order their replies were taken.
// The list owns its records; no two share an ipText.
struct DeviceList {
    int32_t count;
    DeviceRecord* head;
    DeviceRecord* tail;
};

// Releases every record.
void FreeDeviceList(DeviceList& deviceList);

// Appends a record with every field zero; nullptr when no memory is left.
DeviceRecord* AppendDeviceRecord(DeviceList& deviceList);

// The first record whose ipText equals `ipText` exactly, or nullptr.
DeviceRecord* FindDeviceByAddress(const DeviceList& deviceList, const char* ipText);
bool DeviceListContains(const DeviceList& deviceList, const char* ipText);

// The identity a request names the device by.
DeviceIdentity IdentityOf(const DeviceRecord& record);
