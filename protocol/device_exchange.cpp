/*
 * Runs one request and reply with the selected device. RunExchange looks the device up, lets the
 * caller's builder fill the request, sends it once and hands over to AwaitReply, which polls the
 * endpoint and has Judge sort each datagram. Two limits end the wait: a count of polls and a
 * deadline derived from the same rules, so traffic that costs no poll cannot prolong it forever.
 */
#include "protocol/device_exchange.h"

#include <cstring>

#include "platform/secret_memory.h"
#include "protocol/datagrams.h"
#include "protocol/exchange_deadline.h"
#include "protocol/protocol_session.h"

namespace {

constexpr int kEmptyingWaits = 11;
constexpr int kPollPauseMilliseconds = 100;

void EmptyReceiveSocket(ProtocolSession& session, int endpoint)
{
    ReceiveBuffer discarded{};
    // Each call takes one datagram or finds none, and the results do not matter. The fixed count
    // keeps steady traffic from holding the exchange here.
    for (int i = 0; i < kEmptyingWaits; ++i) ReceiveOnEndpoint(session, endpoint, discarded);
}

bool CarriesAwaitedAddress(const SelectionContext& selectionContext, const ReceiveBuffer& reply,
                           ReplyAddressMatch match)
{
    if (match == ReplyAddressMatch::Any) return true;
    char address[kAddressTextSize];
    ReplyAddressText(reply.bytes, address);
    const char* wanted =
        match == ReplyAddressMatch::NewAddress ? selectionContext.newAddress : selectionContext.deviceAddress;
    // The texts are compared exactly, so the wanted address must be spelled the way
    // ReplyAddressText writes it.
    return std::strcmp(address, wanted) == 0;
}

enum class Verdict { Ignored, PollCounts, Awaited };

// Datagrams of another kind are someone else's traffic and cost no poll; a
// reply of the awaited kind that is not ours, or too short to read, does.
Verdict Judge(const ProtocolSession& session, const ReceiveBuffer& reply, const ExchangeRules& rules)
{
    // The checks build on each other: the length is tested before byte 0 is read, and the minimum
    // length before the address in bytes 17 to 20.
    if (reply.length == 0 || reply.bytes[0] != rules.replyKind) return Verdict::Ignored;
    if (reply.length < rules.minimumReplyLength) return Verdict::PollCounts;
    if (!PassesReplyCheck(session.clientId, reply.bytes, reply.length)) return Verdict::PollCounts;
    if (!CarriesAwaitedAddress(session.selectionContext, reply, rules.addressMatch)) return Verdict::PollCounts;
    return Verdict::Awaited;
}

int AwaitReply(ProtocolSession& session, int endpoint, const ExchangeRules& rules, const ExchangeDeadline& deadline,
               ReceiveBuffer& reply)
{
    int polls = 0;
    while (!deadline.Passed()) {
        const ReceiveResult result = ReceiveOnEndpoint(session, endpoint, reply);
        // A failed receive costs neither a poll nor a pause; only the deadline bounds a run of
        // them.
        if (result == ReceiveResult::Failed) continue;
        if (result == ReceiveResult::Datagram) {
            const Verdict verdict = Judge(session, reply, rules);
            if (verdict == Verdict::Awaited) return 1;
            if (verdict == Verdict::Ignored) continue;
        }
        // With a limit of 10, the eleventh counted poll ends the wait.
        if (++polls > rules.pollLimit) return 0;
        session.protocolServices.clock->SleepMilliseconds(kPollPauseMilliseconds);
    }
    return 0;
}

} // namespace

int64_t NominalLength(const ExchangeRules& rules)
{
    const int64_t emptying = rules.emptiesSocketFirst ? kEmptyingWaits * 10 : 0;
    // One poll more than the limit, because AwaitReply gives up on the poll that exceeds it.
    return NominalWaitMilliseconds(rules.pollLimit + 1, kPollPauseMilliseconds, emptying);
}

int RunExchange(ProtocolSession& session, const ExchangeRules& rules, RequestBuilder build, ReceiveBuffer& reply)
{
    const DeviceRecord* device = FindDeviceByAddress(session.deviceList, session.selectionContext.deviceAddress);
    if (device == nullptr) return 0;
    const int endpoint = device->endpointIndex;
    if (endpoint < 0 || endpoint >= session.endpointTable.endpointCount) return 0;
    // The deadline starts before the socket is emptied, since NominalLength includes that time.
    const ExchangeDeadline deadline(*session.protocolServices.clock, NominalLength(rules));

    // This must precede the send, or it could throw away the very answer awaited.
    if (rules.emptiesSocketFirst) EmptyReceiveSocket(session, endpoint);

    uint8_t request[kRequestCapacity] = {};
    std::memset(&reply, 0, sizeof reply);
    const size_t length = build(request, session.clientId, *device, session.selectionContext);
    SetEndpointInterface(session, endpoint);
    SendToGroup(session, endpoint, request, length);
    // A login carries the administrator's password: it leaves no copy here.
    WipeSecret(request, sizeof request);
    return AwaitReply(session, endpoint, rules, deadline, reply);
}
