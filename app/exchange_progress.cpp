#include "app/exchange_progress.h"

#include "platform/translations.h"
#include "protocol/endpoints.h"

ExchangeProgress::ExchangeProgress(MainView& view, const std::string& text, int64_t expectedMilliseconds) : view_(view)
{
    view_.SetBusy(true);
    view_.ShowProgress(text, expectedMilliseconds);
}

ExchangeProgress::~ExchangeProgress()
{
    view_.EndProgress();
    view_.SetBusy(false);
}

std::string SearchingText(const EndpointTable& endpointTable)
{
    const int count = endpointTable.endpointCount;
    std::string addresses = count > 0 ? endpointTable.localAddress[0] : "";
    for (int i = 1; i < count; ++i) {
        addresses =
            TranslateFilled(i == count - 1 ? "{1} and {2}" : "{1}, {2}", {addresses, endpointTable.localAddress[i]});
    }
    return TranslateFilled("Searching through {1}\u2026", {addresses});
}

std::string AnswerText()
{
    return Translate("Waiting for the device's answer\u2026");
}

std::string ChangingAddressText(const DeviceList& deviceList, const char* ipText)
{
    const DeviceRecord* record = FindDeviceByAddress(deviceList, ipText);
    const char* name = record != nullptr && record->name[0] != '\0' ? record->name : ipText;
    return TranslateFilled("Changing the address of {1}\u2026", {name});
}

std::string NoAnswerNoticeText(SystemFacts& facts)
{
    // A copied program or the zip's has no rule of the setup's, and the
    // firewall's own prompt drops the answers while it waits for the user.
    WindowsVersionNumbers version{};
    const char* text = facts.WindowsVersion(version) != 0
                           ? CatalogText("No answer: allow this app in the firewall, UDP {1}.")
                           : CatalogText("No answer: a firewall may block UDP port {1}.");
    return TranslateFilled(text, {std::to_string(DEVICE_PORT)});
}

std::string DevicesFoundText(int count)
{
    return TranslateFilled("Devices found: {1}.", {std::to_string(count)});
}

std::string AddressConflictNoticeText(const AddressConflicts& conflicts)
{
    if (conflicts.count <= 0) return {};
    // Two hardware addresses beside the address would not fit the line.
    const char* address = conflicts.conflicts[0].ipText;
    if (conflicts.count == 1) return TranslateFilled("Two devices answer at {1}.", {address});
    return TranslateFilled("Two devices at {1} (+{2} more).", {address, std::to_string(conflicts.count - 1)});
}

std::string ElevatedNoticeText()
{
    return Translate("Run as administrator: drives hidden from Explorer.");
}
