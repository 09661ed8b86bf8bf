#include "lan/address_holder.h"

#include <cstring>

#include "protocol/address_text.h"

namespace {

std::string HardwareText(const DeviceRecord& record)
{
    char text[kHwAddressTextSize];
    FormatHardwareAddress(record.hwAddress, text);
    return text;
}

} // namespace

const DeviceRecord* OtherHolderOf(const DeviceList& deviceList, const char* newAddress, const char* deviceAddress)
{
    if (std::strcmp(newAddress, deviceAddress) == 0) return nullptr;
    return FindDeviceByAddress(deviceList, newAddress);
}

std::string DeviceCalled(const DeviceList& deviceList, const char* ipText)
{
    const DeviceRecord* record = FindDeviceByAddress(deviceList, ipText);
    return record != nullptr && record->name[0] != '\0' ? std::string(record->name) : std::string(ipText);
}

std::string AddressHeldQuestion(const DeviceRecord& holder, const std::string& deviceCalled)
{
    // Translators: {1} is an IP address, {2} the name of the device that
    // has it, {3} that device's hardware (MAC) address, {4} the name of
    // the device being given the address.
    return TranslateFilled("{1} is held by {2} ({3}). Give {4} this address anyway?",
                           {holder.ipText, holder.name, HardwareText(holder), deviceCalled});
}

std::string AddressHeldRefusal(const DeviceRecord& holder, const std::string& holderName)
{
    return TranslateFilled(kAddressHeldRefusal, {holder.ipText, holderName, HardwareText(holder)});
}
