#include "app/exchange_progress.h"

#include "protocol/endpoints.h"

namespace {

const char* const kEllipsis = "\u2026";

} // namespace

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
    std::string text = "Searching through ";
    const int count = endpointTable.endpointCount;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += i == count - 1 ? " and " : ", ";
        text += endpointTable.localAddress[i];
    }
    return text + kEllipsis;
}

std::string AnswerText()
{
    return std::string("Waiting for the device's answer") + kEllipsis;
}

std::string ChangingAddressText(const DeviceList& deviceList, const char* ipText)
{
    const DeviceRecord* record = FindDeviceByAddress(deviceList, ipText);
    const char* name = record != nullptr && record->name[0] != '\0' ? record->name : ipText;
    return std::string("Changing the address of ") + name + kEllipsis;
}

std::string NoAnswerNoticeText()
{
    return "No answer: a firewall may block UDP port " + std::to_string(DEVICE_PORT) + ".";
}
