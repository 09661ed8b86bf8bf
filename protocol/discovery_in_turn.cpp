#include "protocol/discovery.h"

#include "protocol/device_list.h"
#include "protocol/discovery_replies.h"
#include "protocol/exchange_deadline.h"
#include "protocol/protocol_session.h"

namespace {

void ConsiderDatagram(ProtocolSession& session, const ReceiveBuffer& reply, int endpoint, int32_t wantedClass,
                      int32_t wantedSubclass)
{
    DiscoveryReplyFields fields{};
    if (ReadWantedReply(session.clientId, reply, wantedClass, wantedSubclass, fields)) {
        TakeReply(session.deviceList, session.addressConflicts, fields, endpoint);
    }
}

// Devices answer both copies of the request, so a busy subnet fills the 32
// polls with half its devices; the rest are already waiting. They are read
// now, with no wait or pause, or the next discovery would list them instead.
void TakeWaitingReplies(ProtocolSession& session, int endpoint, int32_t wantedClass, int32_t wantedSubclass,
                        const ExchangeDeadline& deadline)
{
    ReceiveBuffer reply{};
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveWaitingOnEndpoint(session, endpoint, reply);
        if (result == ReceiveResult::Nothing) return;
        if (result == ReceiveResult::Datagram) ConsiderDatagram(session, reply, endpoint, wantedClass, wantedSubclass);
    }
}

void CollectReplies(ProtocolSession& session, int endpoint, int32_t wantedClass, int32_t wantedSubclass)
{
    Clock& clock = *session.protocolServices.clock;
    const ExchangeDeadline deadline(clock, DiscoveryCollectionMilliseconds());
    ReceiveBuffer reply{};
    int polls = 0;
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveOnEndpoint(session, endpoint, reply);
        if (result == ReceiveResult::Failed) continue;
        if (result == ReceiveResult::Datagram) ConsiderDatagram(session, reply, endpoint, wantedClass, wantedSubclass);
        if (++polls == kDiscoveryPolls) {
            TakeWaitingReplies(session, endpoint, wantedClass, wantedSubclass, deadline);
            return;
        }
        clock.SleepMilliseconds(kDiscoveryPollPauseMilliseconds);
    }
}

} // namespace

void DiscoverDevicesInTurn(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass)
{
    FreeDeviceList(session.deviceList);
    ClearAddressConflicts(session.addressConflicts);
    uint8_t request[kRequestCapacity] = {};
    const size_t length = BuildDiscoveryRequest(request, session.clientId);
    Clock& clock = *session.protocolServices.clock;

    for (int endpoint = 0; endpoint < session.endpointTable.endpointCount; ++endpoint) {
        SetEndpointInterface(session, endpoint);
        SendToGroup(session, endpoint, request, length);
        clock.SleepMilliseconds(kDiscoverySendPauseMilliseconds);
        SendToGroup(session, endpoint, request, length);
        clock.SleepMilliseconds(kDiscoverySendPauseMilliseconds);
        CollectReplies(session, endpoint, wantedClass, wantedSubclass);
    }
}
