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
    // Undoes the constructor's two steps in reverse order; the view must outlive this object.
    view_.EndProgress();
    view_.SetBusy(false);
}

std::string SearchingText(const EndpointTable& endpointTable)
{
    const int count = endpointTable.endpointCount;
    std::string addresses = count > 0 ? endpointTable.localAddress[0] : "";
    for (int i = 1; i < count; ++i) {
        // Three addresses A, B and C grow from "A" to "A, B" and then "A, B and C"; without
        // endpoints the text stays empty.
        addresses =
            // Translators: a list of IPv4 addresses: {1} is the list so far, {2}
            // the next address; the last one is joined by "and".
            TranslateFilled(i == count - 1 ? "{1} and {2}" : "{1}, {2}", {addresses, endpointTable.localAddress[i]});
    }
    // Translators: {1} is this computer's own IPv4 addresses, listed with
    // "{1}, {2}" and "{1} and {2}".
    return TranslateFilled("Searching through {1}\u2026", {addresses});
}

std::string AnswerText()
{
    return Translate("Waiting for the device's answer\u2026");
}

std::string ChangingAddressText(const DeviceList& deviceList, const char* ipText)
{
    const DeviceRecord* record = FindDeviceByAddress(deviceList, ipText);
    // A device that is not in the list, or has an empty name, is called by its address.
    const char* name = record != nullptr && record->name[0] != '\0' ? record->name : ipText;
    // Translators: {1} is the device's name, or its IP address when it has
    // none.
    return TranslateFilled("Changing the address of {1}\u2026", {name});
}

std::string NoAnswerNoticeText(SystemFacts& facts)
{
    // A copied program or the zip's has no rule of the setup's, and the
    // firewall's own prompt drops the answers while it waits for the user.
    WindowsVersionNumbers version{};
    const char* text = facts.WindowsVersion(version) != 0
                           // Translators: {1} is the UDP port number the devices answer on.
                           ? CatalogText("No answer: allow this app in the firewall, UDP {1}.")
                           // Translators: {1} is the UDP port number the devices answer on.
                           : CatalogText("No answer: a firewall may block UDP port {1}.");
    return TranslateFilled(text, {std::to_string(DEVICE_PORT)});
}

std::string DevicesFoundText(int count)
{
    // Translators: {1} is the number of devices found, 0 or more.
    return TranslateFilled("Devices found: {1}.", {std::to_string(count)});
}

std::string AddressConflictNoticeText(const AddressConflicts& conflicts)
{
    if (conflicts.count <= 0) return {};
    // Two hardware addresses beside the address would not fit the line.
    const char* address = conflicts.conflicts[0].ipText;
    // Translators: {1} is the IP address two devices answered from.
    if (conflicts.count == 1) return TranslateFilled("Two devices answer at {1}.", {address});
    // Translators: {1} is an IP address two devices answered from, {2} how
    // many more addresses two devices answered from (1 or more).
    return TranslateFilled("Two devices at {1} (+{2} more).", {address, std::to_string(conflicts.count - 1)});
}

std::string ElevatedNoticeText()
{
    return Translate("Run as administrator: drives hidden from Explorer.");
}
