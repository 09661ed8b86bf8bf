#include "protocol/discovery.h"

#include "protocol/device_list.h"
#include "protocol/discovery_replies.h"
#include "protocol/exchange_deadline.h"
#include "protocol/protocol_services.h"

namespace {

void ConsiderDatagram(const ReceiveBuffer& reply, int endpoint, int32_t wantedClass, int32_t wantedSubclass)
{
    DiscoveryReplyFields fields;
    if (ReadWantedReply(reply, wantedClass, wantedSubclass, fields)) TakeReply(fields, endpoint);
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
        if (result == ReceiveResult::Datagram) ConsiderDatagram(reply, endpoint, wantedClass, wantedSubclass);
    }
}

void CollectReplies(int endpoint, int32_t wantedClass, int32_t wantedSubclass)
{
    Clock& clock = *protocolServices.clock;
    const ExchangeDeadline deadline(DiscoveryCollectionMilliseconds());
    ReceiveBuffer reply;
    int polls = 0;
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveOnEndpoint(endpoint, reply);
        if (result == ReceiveResult::Failed) continue;
        if (result == ReceiveResult::Datagram) ConsiderDatagram(reply, endpoint, wantedClass, wantedSubclass);
        if (++polls == kDiscoveryPolls) {
            TakeWaitingReplies(endpoint, wantedClass, wantedSubclass, deadline);
            return;
        }
        clock.SleepMilliseconds(kDiscoveryPollPauseMilliseconds);
    }
}

} // namespace

void DiscoverDevicesInTurn(int32_t wantedClass, int32_t wantedSubclass)
{
    FreeDeviceList();
    uint8_t request[kRequestCapacity] = {};
    const size_t length = BuildDiscoveryRequest(request);
    Clock& clock = *protocolServices.clock;

    for (int endpoint = 0; endpoint < endpointTable.endpointCount; ++endpoint) {
        SetEndpointInterface(endpoint);
        SendToGroup(endpoint, request, length);
        clock.SleepMilliseconds(kDiscoverySendPauseMilliseconds);
        SendToGroup(endpoint, request, length);
        clock.SleepMilliseconds(kDiscoverySendPauseMilliseconds);
        CollectReplies(endpoint, wantedClass, wantedSubclass);
    }
}
