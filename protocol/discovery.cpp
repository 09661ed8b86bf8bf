#include "protocol/discovery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "protocol/address_text.h"
#include "protocol/device_list.h"
#include "protocol/discovery_replies.h"
#include "protocol/exchange_deadline.h"
#include "protocol/protocol_session.h"

namespace {

constexpr int kWaitMilliseconds = static_cast<int>(kReceiveWaitMicroseconds / 1000);

// One endpoint's part of the listening: in a receive wait, in the pause
// after a poll, or done; and the replies it took, in arrival order.
struct Collection {
    enum class Phase { Waiting, Pausing, Done };
    int endpoint = 0;
    int polls = 0;
    Phase phase = Phase::Waiting;
    int64_t until = 0; // when the current wait or pause ends
    std::vector<DiscoveryReplyFields> replies;
};

class Listening {
public:
    // `awaited`: the address whose first reply ends the listening, or
    // nullptr to hear the whole schedule out.
    Listening(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass, const uint8_t* awaited)
        : session_(session),
          wantedClass_(wantedClass),
          wantedSubclass_(wantedSubclass),
          awaited_(awaited),
          clock_(*session.protocolServices.clock),
          deadline_(clock_, DiscoveryCollectionMilliseconds())
    {
        const int64_t now = clock_.NowMilliseconds();
        const int endpointCount = session.endpointTable.endpointCount;
        collections_.resize(static_cast<size_t>(endpointCount));
        for (int i = 0; i < endpointCount; ++i) {
            collections_[i].endpoint = i;
            collections_[i].until = now + kWaitMilliseconds;
        }
    }

    // Until every endpoint has had its polls, the deadline has passed, or
    // the awaited device has answered.
    void Run()
    {
        while (!awaitedTaken_ && !AllDone() && !deadline_.Passed()) Step();
    }

    // The records, endpoint by endpoint, each in its arrival order.
    void TakeAll() const
    {
        for (const Collection& c : collections_) {
            for (const DiscoveryReplyFields& fields : c.replies)
                TakeReply(session_.deviceList, session_.addressConflicts, fields, c.endpoint);
        }
    }

private:
    bool AllDone() const
    {
        return std::all_of(collections_.begin(), collections_.end(),
                           [](const Collection& c) { return c.phase == Collection::Phase::Done; });
    }

    void Step()
    {
        const int64_t now = clock_.NowMilliseconds();
        int waiting[kMaxEndpoints];
        int count = 0;
        int64_t next = INT64_MAX;
        for (Collection& c : collections_) {
            if (c.phase == Collection::Phase::Done) continue;
            if (c.phase == Collection::Phase::Pausing && c.until <= now) StartWait(c, now);
            if (c.phase == Collection::Phase::Waiting) waiting[count++] = c.endpoint;
            next = std::min(next, c.until);
        }
        const int64_t left = std::max<int64_t>(0, next - now);
        if (count == 0) {
            // Every endpoint is in its pause.
            clock_.SleepMilliseconds(static_cast<int>(left));
            return;
        }
        const int ready = WaitOnEndpoints(session_, waiting, count, static_cast<long>(left * 1000));
        const int64_t after = clock_.NowMilliseconds();
        if (ready >= 0) Read(collections_[ready], after);
        for (Collection& c : collections_) {
            if (c.phase == Collection::Phase::Waiting && c.until <= after) EndPoll(c, after);
        }
    }

    static void StartWait(Collection& c, int64_t now)
    {
        c.phase = Collection::Phase::Waiting;
        c.until = now + kWaitMilliseconds;
    }

    void Read(Collection& c, int64_t now)
    {
        ReceiveBuffer reply{};
        switch (ReceiveWaitingOnEndpoint(session_, c.endpoint, reply)) {
        case ReceiveResult::Failed:
            // A failed read costs no poll: the poll waits anew.
            StartWait(c, now);
            return;
        case ReceiveResult::Nothing: return;
        case ReceiveResult::Datagram:
            Keep(c, reply);
            // With one device awaited, the replies queued before its own
            // are read now: one a poll, each behind k others would cost k
            // pauses. What the devices are sent stays as scheduled.
            if (awaited_ != nullptr) TakeWaiting(c);
            EndPoll(c, now);
            return;
        }
    }

    void Keep(Collection& c, const ReceiveBuffer& reply)
    {
        DiscoveryReplyFields fields{};
        if (!ReadWantedReply(session_.clientId, reply, wantedClass_, wantedSubclass_, fields)) return;
        // A later reply of a device this endpoint has would be dropped anyway;
        // another device's at the same address is kept, to be told as a conflict.
        for (const DiscoveryReplyFields& kept : c.replies) {
            if (std::memcmp(&kept.identity, &fields.identity, sizeof kept.identity) == 0) return;
        }
        c.replies.push_back(fields);
        if (awaited_ != nullptr && std::memcmp(fields.identity.ipv4, awaited_, sizeof fields.identity.ipv4) == 0) {
            awaitedTaken_ = true;
        }
    }

    void EndPoll(Collection& c, int64_t now)
    {
        if (++c.polls < kDiscoveryPolls) {
            c.phase = Collection::Phase::Pausing;
            c.until = now + kDiscoveryPollPauseMilliseconds;
            return;
        }
        TakeWaiting(c);
        c.phase = Collection::Phase::Done;
    }

    // Devices answer both copies of the request, so a busy subnet fills the
    // 32 polls with half its devices; the rest are already waiting. They are
    // read now, with no wait or pause, or the next discovery would list them.
    // An awaited device's reply ends the reading: the list holds what came
    // until then.
    void TakeWaiting(Collection& c)
    {
        ReceiveBuffer reply{};
        while (!awaitedTaken_ && !deadline_.Passed()) {
            const ReceiveResult result = ReceiveWaitingOnEndpoint(session_, c.endpoint, reply);
            if (result == ReceiveResult::Nothing) return;
            if (result == ReceiveResult::Datagram) Keep(c, reply);
        }
    }

    ProtocolSession& session_;
    int32_t wantedClass_;
    int32_t wantedSubclass_;
    const uint8_t* awaited_;
    bool awaitedTaken_ = false;
    Clock& clock_;
    ExchangeDeadline deadline_;
    std::vector<Collection> collections_;
};

void Discover(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass, const uint8_t* awaited)
{
    FreeDeviceList(session.deviceList);
    ClearAddressConflicts(session.addressConflicts);
    const int endpointCount = session.endpointTable.endpointCount;
    if (endpointCount <= 0) return;
    uint8_t request[kRequestCapacity] = {};
    const size_t length = BuildDiscoveryRequest(request, session.clientId);
    Clock& clock = *session.protocolServices.clock;

    // Both copies go out on every endpoint, with the pauses between them.
    for (int copy = 0; copy < 2; ++copy) {
        for (int endpoint = 0; endpoint < endpointCount; ++endpoint) {
            if (copy == 0) SetEndpointInterface(session, endpoint);
            SendToGroup(session, endpoint, request, length);
        }
        clock.SleepMilliseconds(kDiscoverySendPauseMilliseconds);
    }
    Listening listening(session, wantedClass, wantedSubclass, awaited);
    listening.Run();
    listening.TakeAll();
}

} // namespace

void DiscoverDevices(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass)
{
    Discover(session, wantedClass, wantedSubclass, nullptr);
}

void DiscoverDevice(ProtocolSession& session, int32_t wantedClass, int32_t wantedSubclass, const char* ipText)
{
    uint32_t address = 0;
    if (ParseIpv4Text(ipText, &address) == 0) {
        DiscoverDevices(session, wantedClass, wantedSubclass);
        return;
    }
    uint8_t awaited[4];
    AddressBytes(address, awaited);
    Discover(session, wantedClass, wantedSubclass, awaited);
}

int64_t DiscoveryMilliseconds()
{
    return int64_t{2} * kDiscoverySendPauseMilliseconds + DiscoveryCollectionMilliseconds();
}
