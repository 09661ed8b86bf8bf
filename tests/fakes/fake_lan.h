#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console_trace.h"
#include "platform/socket_layer.h"

struct ProtocolSession;

using Bytes = std::vector<uint8_t>;

// A scripted LAN on a virtual clock, in place of the system's sockets and
// time. Waits and pauses move the clock instead of taking time, every call is
// recorded, and datagrams arrive on an endpoint's receive socket at the
// virtual time they are scheduled for.
class FakeLan final : public SocketLayer, public Clock, public ConsoleTrace {
public:
    struct SentDatagram {
        int endpoint;
        uint32_t interfaceAddress; // what the send socket's interface was set to
        Bytes bytes;
        int64_t atMicroseconds;
    };

    explicit FakeLan(std::vector<std::string> localAddresses = {"192.168.0.10"});
    FakeLan(const FakeLan&) = delete;
    FakeLan& operator=(const FakeLan&) = delete;
    ~FakeLan() override;

    // Makes this LAN the session's services.
    void Install(ProtocolSession& session);

    // --- scripting ---------------------------------------------------------
    int startupResult = 1;
    static constexpr uint32_t kFirstSeed = 1;
    uint32_t seed = kFirstSeed;
    // Called for every datagram sent; a scripted device answers from here.
    std::function<void(const SentDatagram&)> onSend;
    // Called when the socket layer is stopped.
    std::function<void()> onCleanup;
    // Virtual time each read takes; 0 (the default) makes reading free.
    int64_t readCostMicroseconds = 0;
    // Receive sides that fail to open, by local address: the fault reported.
    std::map<std::string, SocketFault> receiveFaults;

    void Deliver(int endpoint, Bytes datagram, int64_t delayMicroseconds = 0);
    void DeliverFailedRead(int endpoint, int64_t delayMicroseconds = 0);
    // `count` copies (or endless ones, with -1), one every `period`, from now on.
    void Flood(int endpoint, Bytes datagram, int64_t periodMicroseconds, long count = -1);
    void FloodFailedReads(int endpoint, int64_t periodMicroseconds, long count = -1);
    size_t Queued(int endpoint) const;

    // --- what happened -----------------------------------------------------
    int64_t nowMicroseconds = 0;
    std::vector<SentDatagram> sent;
    std::vector<int> sleeps;                 // milliseconds, in order
    std::vector<int> waitsPerEndpoint;       // readiness waits (not looks without a wait)
    int sharedWaits = 0;                     // waits on several endpoints at once
    std::vector<SocketHandle> closedSockets; // in order
    std::vector<std::string> traceLines;
    std::vector<std::string> calls; // "open-send", "open-receive 10.0.0.1", ...

    int64_t NowMilliseconds() override { return nowMicroseconds / 1000; }

    // --- SocketLayer -------------------------------------------------------
    int Startup() override;
    void Cleanup() override;
    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) override;
    SocketHandle OpenSendSocket() override;
    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t groupAddress, uint16_t port,
                                   SocketFault& fault) override;
    void SetMulticastInterface(SocketHandle socket, uint32_t interfaceAddress) override;
    void SendTo(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address, uint16_t port) override;
    int WaitReadable(SocketHandle socket, long timeoutMicroseconds) override;
    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeoutMicroseconds) override;
    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override;
    void Close(SocketHandle socket) override;

    // --- Clock and ConsoleTrace --------------------------------------------
    void SleepMilliseconds(int milliseconds) override;
    uint32_t SeedValue() override { return seed; }
    void Write(const char* line) override { traceLines.emplace_back(line); }

private:
    struct Arrival {
        int64_t atMicroseconds;
        bool failedRead;
        Bytes datagram;
    };
    struct FloodSource {
        int endpoint;
        int64_t nextMicroseconds;
        int64_t periodMicroseconds;
        long remaining;
        bool failedRead;
        Bytes datagram;
    };

    void Schedule(int endpoint, Arrival arrival);
    int EndpointOfReceiveSocket(SocketHandle socket) const;
    int EndpointOfSendSocket(SocketHandle socket) const;
    FloodSource* EarliestFlood(int endpoint) const;
    // The earliest arrival for `endpoint`, queued or flooded; false if none.
    bool NextArrival(int endpoint, int64_t& atMicroseconds) const;
    Arrival TakeArrival(int endpoint);
    bool Closed(SocketHandle socket) const;

    std::vector<std::string> localAddresses_;
    std::vector<std::deque<Arrival>> queues_;
    std::vector<FloodSource> floods_;
    std::vector<uint32_t> interfaceOfSendSocket_;
    int sendSocketsOpened_ = 0;
    long operations_ = 0;
};
