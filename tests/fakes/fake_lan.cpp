#include "tests/fakes/fake_lan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "protocol/address_text.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_session.h"

namespace {

constexpr SocketHandle kFirstSendSocket = 100;
constexpr SocketHandle kFirstReceiveSocket = 200;
// A protocol loop that never ends would hang the test run; past this many
// socket calls the LAN goes quiet and lets the clock run, and the test fails.
constexpr long kOperationLimit = 5'000'000;

} // namespace

FakeLan::FakeLan(std::vector<std::string> localAddresses)
    : waitsPerEndpoint(localAddresses.size(), 0),
      localAddresses_(std::move(localAddresses)),
      queues_(localAddresses_.size()),
      interfaceOfSendSocket_(localAddresses_.size() + 8, 0)
{}

FakeLan::~FakeLan() = default;

void FakeLan::Install(ProtocolSession& session)
{
    session.protocolServices = {this, this, this};
}

void FakeLan::Schedule(int endpoint, Arrival arrival)
{
    auto& queue = queues_.at(endpoint);
    auto at = std::upper_bound(queue.begin(), queue.end(), arrival.atMicroseconds,
                               [](int64_t t, const Arrival& a) { return t < a.atMicroseconds; });
    queue.insert(at, std::move(arrival));
}

void FakeLan::Deliver(int endpoint, Bytes datagram, int64_t delayMicroseconds)
{
    Schedule(endpoint, {nowMicroseconds + delayMicroseconds, false, std::move(datagram)});
}

void FakeLan::DeliverFailedRead(int endpoint, int64_t delayMicroseconds)
{
    Schedule(endpoint, {nowMicroseconds + delayMicroseconds, true, {}});
}

void FakeLan::Flood(int endpoint, Bytes datagram, int64_t periodMicroseconds, long count)
{
    floods_.push_back({endpoint, nowMicroseconds, periodMicroseconds, count, false, std::move(datagram)});
}

void FakeLan::FloodFailedReads(int endpoint, int64_t periodMicroseconds, long count)
{
    floods_.push_back({endpoint, nowMicroseconds, periodMicroseconds, count, true, {}});
}

size_t FakeLan::Queued(int endpoint) const
{
    return queues_.at(endpoint).size();
}

int FakeLan::Startup()
{
    calls.emplace_back("startup");
    return startupResult;
}

void FakeLan::Cleanup()
{
    calls.emplace_back("cleanup");
    if (onCleanup) onCleanup();
}

int FakeLan::ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount)
{
    int count = 0;
    for (const auto& address : localAddresses_) {
        if (count == maxCount) break;
        std::strncpy(addresses[count], address.c_str(), kAddressTextSize - 1);
        addresses[count][kAddressTextSize - 1] = '\0';
        ++count;
    }
    return count;
}

SocketHandle FakeLan::OpenSendSocket()
{
    calls.emplace_back("open-send");
    return kFirstSendSocket + sendSocketsOpened_++;
}

SocketHandle FakeLan::OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                        SocketFault& fault)
{
    calls.push_back("open-receive " + std::string(localAddress) + ":" + std::to_string(port));
    EXPECT_EQ(groupAddress, InetAddr(kGroupAddressText)) << "joined another group";
    const auto scripted = receiveFaults.find(localAddress);
    if (scripted != receiveFaults.end()) fault = scripted->second;
    const auto found = std::find(localAddresses_.begin(), localAddresses_.end(), localAddress);
    if (found == localAddresses_.end()) return kNoSocket;
    return kFirstReceiveSocket + static_cast<int>(found - localAddresses_.begin());
}

void FakeLan::SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress)
{
    const int endpoint = EndpointOfSendSocket(socket);
    if (endpoint >= 0) interfaceOfSendSocket_.at(endpoint) = interfaceAddress;
    calls.push_back("set-interface " + std::to_string(socket));
}

void FakeLan::SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port)
{
    const int endpoint = EndpointOfSendSocket(socket);
    if (endpoint < 0 || Closed(socket)) {
        ADD_FAILURE() << "send on socket " << socket << ", which is not open";
        return;
    }
    // Every request goes to the group, at the devices' port, out through the
    // interface of its own endpoint's address.
    EXPECT_EQ(address, InetAddr(kGroupAddressText)) << "sent to another address than the group";
    EXPECT_EQ(port, DEVICE_PORT) << "sent to another port";
    if (endpoint < static_cast<int>(localAddresses_.size())) {
        EXPECT_EQ(interfaceOfSendSocket_.at(endpoint), InetAddr(localAddresses_[endpoint].c_str()))
            << "endpoint " << endpoint << " sent through another interface than its address's";
    }
    SentDatagram datagram{endpoint, interfaceOfSendSocket_.at(endpoint), Bytes(data, data + length), nowMicroseconds};
    sent.push_back(datagram);
    calls.push_back("send " + std::to_string(socket));
    if (onSend) onSend(sent.back());
}

int FakeLan::WaitReadable(SocketHandle socket, long timeoutMicroseconds)
{
    const int endpoint = EndpointOfReceiveSocket(socket);
    if (endpoint < 0 || Closed(socket)) {
        nowMicroseconds += timeoutMicroseconds;
        return 0;
    }
    // A look without a wait is not a poll's wait.
    if (timeoutMicroseconds > 0) ++waitsPerEndpoint.at(endpoint);
    if (++operations_ > kOperationLimit) {
        if (operations_ == kOperationLimit + 1) ADD_FAILURE() << "the protocol never stopped waiting";
        nowMicroseconds += timeoutMicroseconds;
        return 0;
    }
    int64_t next = 0;
    if (NextArrival(endpoint, next) && next <= nowMicroseconds + timeoutMicroseconds) {
        nowMicroseconds = std::max(nowMicroseconds, next);
        return 1;
    }
    nowMicroseconds += timeoutMicroseconds;
    return 0;
}

int FakeLan::WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds)
{
    ++sharedWaits;
    if (++operations_ > kOperationLimit) {
        if (operations_ == kOperationLimit + 1) ADD_FAILURE() << "the protocol never stopped waiting";
        nowMicroseconds += timeoutMicroseconds;
        return -1;
    }
    // The socket whose datagram comes first, if one comes within the wait.
    int first = -1;
    int64_t firstAt = 0;
    for (int i = 0; i < count; ++i) {
        const int endpoint = EndpointOfReceiveSocket(sockets[i]);
        int64_t at = 0;
        if (endpoint < 0 || Closed(sockets[i]) || !NextArrival(endpoint, at)) continue;
        if (at <= nowMicroseconds + timeoutMicroseconds && (first < 0 || at < firstAt)) {
            first = i;
            firstAt = at;
        }
    }
    if (first < 0) {
        nowMicroseconds += timeoutMicroseconds;
        return -1;
    }
    nowMicroseconds = std::max(nowMicroseconds, firstAt);
    return first;
}

long FakeLan::ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity)
{
    const int endpoint = EndpointOfReceiveSocket(socket);
    int64_t next = 0;
    if (endpoint < 0 || Closed(socket) || !NextArrival(endpoint, next) || next > nowMicroseconds) {
        ADD_FAILURE() << "read on socket " << socket << " with nothing to read";
        return -1;
    }
    const Arrival arrival = TakeArrival(endpoint);
    nowMicroseconds += readCostMicroseconds;
    if (arrival.failedRead) return -1;
    const size_t n = std::min(capacity, arrival.datagram.size());
    if (n > 0) std::memcpy(buffer, arrival.datagram.data(), n);
    return static_cast<long>(n);
}

void FakeLan::Close(SocketHandle socket)
{
    closedSockets.push_back(socket);
}

void FakeLan::SleepMilliseconds(int milliseconds)
{
    sleeps.push_back(milliseconds);
    nowMicroseconds += int64_t{milliseconds} * 1000;
}

int FakeLan::EndpointOfReceiveSocket(SocketHandle socket) const
{
    const int index = socket - kFirstReceiveSocket;
    return index >= 0 && index < static_cast<int>(localAddresses_.size()) ? index : -1;
}

int FakeLan::EndpointOfSendSocket(SocketHandle socket) const
{
    const int index = socket - kFirstSendSocket;
    return index >= 0 && index < sendSocketsOpened_ ? index : -1;
}

FakeLan::FloodSource* FakeLan::EarliestFlood(int endpoint) const
{
    const FloodSource* earliest = nullptr;
    for (const auto& flood : floods_) {
        if (flood.endpoint != endpoint || flood.remaining == 0) continue;
        if (earliest == nullptr || flood.nextMicroseconds < earliest->nextMicroseconds) earliest = &flood;
    }
    return const_cast<FloodSource*>(earliest);
}

bool FakeLan::NextArrival(int endpoint, int64_t& atMicroseconds) const
{
    const auto& queue = queues_.at(endpoint);
    const FloodSource* flood = EarliestFlood(endpoint);
    if (queue.empty() && flood == nullptr) return false;
    atMicroseconds = queue.empty()      ? flood->nextMicroseconds
                     : flood == nullptr ? queue.front().atMicroseconds
                                        : std::min(queue.front().atMicroseconds, flood->nextMicroseconds);
    return true;
}

FakeLan::Arrival FakeLan::TakeArrival(int endpoint)
{
    auto& queue = queues_.at(endpoint);
    FloodSource* earliestFlood = EarliestFlood(endpoint);
    if (!queue.empty() &&
        (earliestFlood == nullptr || queue.front().atMicroseconds <= earliestFlood->nextMicroseconds)) {
        Arrival arrival = std::move(queue.front());
        queue.pop_front();
        return arrival;
    }
    Arrival arrival{earliestFlood->nextMicroseconds, earliestFlood->failedRead, earliestFlood->datagram};
    earliestFlood->nextMicroseconds += earliestFlood->periodMicroseconds;
    if (earliestFlood->remaining > 0) --earliestFlood->remaining;
    return arrival;
}

bool FakeLan::Closed(SocketHandle socket) const
{
    return std::find(closedSockets.begin(), closedSockets.end(), socket) != closedSockets.end();
}
