#include "protocol/discovery.h"

#include <cstring>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/datagrams.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"
#include "protocol/exchange_deadline.h"
#include "protocol/protocol_services.h"

namespace {

constexpr int kDiscoveryPolls = 32;
constexpr int kSendPauseMilliseconds = 50;
constexpr int kPollPauseMilliseconds = 20;

bool MatchesWanted(int32_t wanted, uint8_t code)
{
    return wanted == 0 || wanted == code;
}

bool Wanted(const DiscoveryReplyFields& fields, int32_t wantedClass, int32_t wantedSubclass)
{
    if (!fields.hasClassCodes) return true;
    return MatchesWanted(wantedClass, fields.classCode) &&
           MatchesWanted(wantedSubclass, fields.subclassCode);
}

// The first reply for an address wins, whichever endpoint or kind brought it.
void TakeReply(const DiscoveryReplyFields& fields, int endpoint)
{
    char ipText[kAddressTextSize];
    FormatAddressText(fields.identity.ipv4, ipText);
    if (DeviceListContains(ipText)) return;

    DeviceRecord* record = AppendDeviceRecord();
    if (record == nullptr) return;
    CopyTextField(record->name, fields.name);
    CopyTextField(record->ipText, ipText);
    CopyTextField(record->netmaskText, fields.netmaskText);
    CopyTextField(record->gatewayText, fields.gatewayText);
    record->dhcpFlag[0] = fields.dhcpFlag;
    std::memcpy(record->hwAddress, fields.identity.hwAddress, sizeof record->hwAddress);
    std::memcpy(record->ipv4, fields.identity.ipv4, sizeof record->ipv4);
    record->endpointIndex = endpoint;
}

void ConsiderDatagram(const ReceiveBuffer& reply, int endpoint, int32_t wantedClass,
                      int32_t wantedSubclass)
{
    DiscoveryReplyFields fields;
    if (!ReadDiscoveryReply(reply.bytes, reply.length, fields)) return;
    if (!PassesReplyCheck(reply.bytes, reply.length)) return;
    if (!Wanted(fields, wantedClass, wantedSubclass)) return;
    TakeReply(fields, endpoint);
}

// Devices answer both copies of the request, so a busy subnet fills the 32
// polls with half its devices; the rest are already waiting. They are read
// now, with no wait or pause, or the next discovery would list them instead.
void TakeWaitingReplies(int endpoint, int32_t wantedClass, int32_t wantedSubclass,
                        const ExchangeDeadline& deadline)
{
    ReceiveBuffer reply;
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveWaitingOnEndpoint(endpoint, reply);
        if (result == ReceiveResult::Nothing) return;
        if (result == ReceiveResult::Datagram) {
            ConsiderDatagram(reply, endpoint, wantedClass, wantedSubclass);
        }
    }
}

void CollectReplies(int endpoint, int32_t wantedClass, int32_t wantedSubclass)
{
    Clock& clock = *protocolServices.clock;
    const ExchangeDeadline deadline(
        NominalWaitMilliseconds(kDiscoveryPolls, kPollPauseMilliseconds, 0));
    ReceiveBuffer reply;
    int polls = 0;
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveOnEndpoint(endpoint, reply);
        if (result == ReceiveResult::Failed) continue;
        if (result == ReceiveResult::Datagram) {
            ConsiderDatagram(reply, endpoint, wantedClass, wantedSubclass);
        }
        if (++polls == kDiscoveryPolls) {
            TakeWaitingReplies(endpoint, wantedClass, wantedSubclass, deadline);
            return;
        }
        clock.SleepMilliseconds(kPollPauseMilliseconds);
    }
}

} // namespace

void DiscoverDevices(int32_t wantedClass, int32_t wantedSubclass)
{
    FreeDeviceList();
    uint8_t request[kRequestCapacity] = {};
    const size_t length = BuildDiscoveryRequest(request);
    Clock& clock = *protocolServices.clock;

    for (int endpoint = 0; endpoint < endpointTable.endpointCount; ++endpoint) {
        SetEndpointInterface(endpoint);
        SendToGroup(endpoint, request, length);
        clock.SleepMilliseconds(kSendPauseMilliseconds);
        SendToGroup(endpoint, request, length);
        clock.SleepMilliseconds(kSendPauseMilliseconds);
        CollectReplies(endpoint, wantedClass, wantedSubclass);
    }
}
