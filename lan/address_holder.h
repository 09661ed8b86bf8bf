#pragma once

#include <string>

#include "platform/translations.h"
#include "protocol/device_list.h"

// A static address that another listed device already holds: giving it
// anyway leaves two devices answering at one address, and the table, which
// has one row per address, loses one of them.

// The record of another device at `newAddress`, or nullptr. The device
// being changed (at `deviceAddress`) keeping its own address is no conflict.
const DeviceRecord* OtherHolderOf(const DeviceList& deviceList, const char* newAddress, const char* deviceAddress);

// What a device is called in a sentence: its name, or its address when it
// sent none.
std::string DeviceCalled(const DeviceList& deviceList, const char* ipText);

// "10.77.1.21 is held by NAS-ARCHIVE (00:11:22:33:44:55). Give NAS-OFFICE
// this address anyway?"
std::string AddressHeldQuestion(const DeviceRecord& holder, const std::string& deviceCalled);

constexpr const char* kAddressHeldRefusal =
    // Translators: {1} is an IP address, {2} the name of the device that
    // has it, {3} that device's hardware (MAC) address; --force is an
    // option of the command and stays as it is.
    CatalogText("{1} is held by {2} ({3}). Nothing was sent; --force gives the address anyway.");
// The refusal of the companion, which asks nothing: the same facts, and how
// to go on.
std::string AddressHeldRefusal(const DeviceRecord& holder, const std::string& holderName);
