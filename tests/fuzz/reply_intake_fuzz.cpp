// Feeds arbitrary datagrams to the program's reply intake: a discovery, then
// each device operation, all through the real protocol code over a socket
// layer that delivers the fuzzer's datagrams. Built with libFuzzer.
//
// An input is one byte of discovery filter, then records, each a control
// byte, a two-byte length (its top bit picks the endpoint) and that many
// payload bytes. The records of one exchange arrive when its request goes
// out, or before it when marked early, so a question's socket emptying takes
// those and the answer readers see the rest. Control byte:
//   bits 0-2  kind put in byte 0: 0 keeps the fuzzer's byte; 1-5 are kinds
//             2, 7, 8, 4, 6; 6 and 7 the kind the exchange awaits
//   bit 3     keep the fuzzer's bytes 1-6 (a foreign client id) instead of ours
//   bit 4     put the address the exchange awaits in bytes 17-20
//   bit 5     a failed read instead of a datagram (no payload)
//   bit 6     early: queued before the request
//   bit 7     the record starts the next exchange

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/datagrams.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/protocol_session.h"

namespace {

constexpr int kEndpoints = 2;
constexpr size_t kMaxDatagram = 4200; // past the receive capacity, so reads get cut
constexpr int kExchanges = 7;         // the discovery and six operations

struct Datagram {
    int endpoint;
    bool failedRead;
    std::vector<uint8_t> bytes;
};

// The records of one exchange, by when they arrive.
struct Exchange {
    std::vector<Datagram> early;
    std::vector<Datagram> onRequest;
};

// Two endpoints on a virtual clock; a receive socket is readable while its
// queue holds something.
class FuzzLan final : public SocketLayer, public Clock, public ConsoleTrace {
public:
    std::deque<Datagram> queues[kEndpoints];
    std::vector<Datagram>* releaseOnSend = nullptr;
    int64_t now = 0;

    int Startup() override { return 1; }
    void Cleanup() override {}
    int ListLocalAddresses(char (*addresses)[kAddressTextSize], int maxCount) override
    {
        if (maxCount < kEndpoints) std::abort();
        CopyTextField(addresses[0], kAddressTextSize, "192.168.0.10");
        CopyTextField(addresses[1], kAddressTextSize, "10.0.0.10");
        return kEndpoints;
    }
    SocketHandle OpenSendSocket() override { return 3; }
    SocketHandle OpenReceiveSocket(const char* localAddress, uint32_t, uint16_t, SocketFault&) override
    {
        return std::strcmp(localAddress, "192.168.0.10") == 0 ? 10 : 11;
    }
    void SetMulticastInterface(SocketHandle, uint32_t) override {}
    void SendTo(SocketHandle, const uint8_t* data, size_t length, uint32_t address, uint16_t port) override
    {
        // Every request goes to the group and port, and fits what a device reads.
        if (address != InetAddr(kGroupAddressText) || port != DEVICE_PORT) std::abort();
        if (length == 0 || length > kRequestCapacity || data == nullptr) std::abort();
        if (releaseOnSend == nullptr) return;
        Queue(*releaseOnSend);
        releaseOnSend = nullptr;
    }
    int WaitReadable(SocketHandle socket, long timeout) override
    {
        if (!Of(socket).empty()) return 1;
        now += timeout / 1000;
        return 0;
    }
    int WaitAnyReadable(const SocketHandle* sockets, int count, long timeout) override
    {
        for (int i = 0; i < count; ++i) {
            if (!Of(sockets[i]).empty()) return i;
        }
        now += timeout / 1000;
        return -1;
    }
    long ReceiveFrom(SocketHandle socket, uint8_t* buffer, size_t capacity) override
    {
        std::deque<Datagram>& queue = Of(socket);
        if (queue.empty()) std::abort(); // read without a wait that said readable
        const Datagram d = std::move(queue.front());
        queue.pop_front();
        if (d.failedRead) return -1;
        const size_t n = d.bytes.size() < capacity ? d.bytes.size() : capacity;
        if (n > 0) std::memcpy(buffer, d.bytes.data(), n);
        return static_cast<long>(n);
    }
    void Close(SocketHandle) override {}
    void SleepMilliseconds(int milliseconds) override { now += milliseconds; }
    int64_t NowMilliseconds() override { return now; }
    uint32_t SeedValue() override { return 7; }
    // A trace line carries network text to a terminal: one line, no control
    // characters in it.
    void Write(const char* line) override
    {
        const size_t length = std::strlen(line);
        if (length == 0 || line[length - 1] != '\n') std::abort();
        for (size_t i = 0; i + 1 < length; ++i) {
            const auto byte = static_cast<unsigned char>(line[i]);
            if (byte < 0x20 || byte == 0x7F) std::abort();
        }
    }

    void Queue(const std::vector<Datagram>& datagrams)
    {
        for (const Datagram& d : datagrams) queues[d.endpoint].push_back(d);
    }

    void Reset()
    {
        for (auto& queue : queues) queue.clear();
        releaseOnSend = nullptr;
    }

private:
    std::deque<Datagram>& Of(SocketHandle socket)
    {
        if (socket != 10 && socket != 11) std::abort();
        return queues[socket - 10];
    }
};

FuzzLan lan;
// One session for the run, its endpoints opened once; each input starts
// with its selection context empty and ends with its lists freed.
ProtocolSession session;
const ClientId& clientId = session.clientId;
const DeviceList& deviceList = session.deviceList;
const VolumeList& volumeList = session.volumeList;
SelectionContext& selectionContext = session.selectionContext;

constexpr uint8_t kKinds[] = {kDiscoveryReplyBasic, kDiscoveryReplyClassed, kDiscoveryReplyModel, kQueryReply,
                              kSetReply};

// What exchange `index` awaits (0 the discovery, then the operations of
// kOperations in order): its reply kind and the address it wants (nullptr:
// any).
uint8_t AwaitedKind(int index)
{
    if (index == 0) return kDiscoveryReplyBasic;
    return index <= 4 ? kQueryReply : kSetReply;
}

const char* AwaitedAddress(int index)
{
    if (index == 0 || index == 6) return nullptr;
    return index == 5 ? selectionContext.newAddress : selectionContext.deviceAddress;
}

// The steering of a record is applied when its exchange begins, since the
// addresses it awaits are known only then.
struct Record {
    uint8_t control;
    Datagram datagram;
};

void Steer(Record& record, int index)
{
    std::vector<uint8_t>& bytes = record.datagram.bytes;
    const int kind = record.control & 7;
    if (kind != 0 && !bytes.empty()) bytes[0] = kind <= 5 ? kKinds[kind - 1] : AwaitedKind(index);
    if ((record.control & 0x08) == 0) {
        for (size_t i = 1; i <= kClientIdCheckedBytes && i < bytes.size(); ++i) {
            bytes[i] = clientId.bytes[i - 1];
        }
    }
    const char* address = AwaitedAddress(index);
    if ((record.control & 0x10) != 0 && address != nullptr) {
        uint8_t ip[4];
        AddressBytes(InetAddr(address), ip);
        for (size_t i = 0; i < 4 && kReplyAddressOffset + i < bytes.size(); ++i) {
            bytes[kReplyAddressOffset + i] = ip[i];
        }
    }
}

std::vector<std::vector<Record>> ReadRecords(const uint8_t* data, size_t size)
{
    std::vector<std::vector<Record>> exchanges(1);
    size_t at = 0;
    while (at + 3 <= size) {
        Record record{data[at], {}};
        const unsigned word = static_cast<unsigned>(data[at + 1]) << 8 | data[at + 2];
        at += 3;
        if ((record.control & 0x80) != 0) {
            if (exchanges.size() == kExchanges) break;
            exchanges.emplace_back();
        }
        record.datagram.endpoint = static_cast<int>(word >> 15);
        record.datagram.failedRead = (record.control & 0x20) != 0;
        if (!record.datagram.failedRead) {
            size_t length = (word & 0x7FFF) % (kMaxDatagram + 1);
            if (length > size - at) length = size - at;
            record.datagram.bytes.assign(data + at, data + at + length);
            at += length;
        }
        exchanges.back().push_back(std::move(record));
    }
    exchanges.resize(kExchanges);
    return exchanges;
}

// Queues the early records of exchange `index` and arms the rest for its request.
void Begin(std::vector<Record>& records, int index, std::vector<Datagram>& onRequest)
{
    onRequest.clear();
    std::vector<Datagram> early;
    for (Record& record : records) {
        Steer(record, index);
        ((record.control & 0x40) != 0 ? early : onRequest).push_back(record.datagram);
    }
    lan.Queue(early);
    lan.releaseOnSend = &onRequest;
}

// Every text field the intake writes ends inside its field.
template <size_t N>
void CheckTerminated(const char (&field)[N])
{
    if (std::memchr(field, '\0', N) == nullptr) std::abort();
}

void CheckRecords()
{
    for (const DeviceRecord* r = deviceList.head; r != nullptr; r = r->next) {
        CheckTerminated(r->name);
        CheckTerminated(r->ipText);
        CheckTerminated(r->netmaskText);
        CheckTerminated(r->gatewayText);
        CheckTerminated(r->dhcpFlag);
        if (r->endpointIndex < 0 || r->endpointIndex >= kEndpoints) std::abort();
    }
    for (const VolumeEntry* v = volumeList.head; v != nullptr; v = v->next) CheckTerminated(v->name);
    CheckTerminated(selectionContext.deviceAddress);
    CheckTerminated(selectionContext.domain);
    CheckTerminated(selectionContext.ssl);
}

int32_t (*const kOperations[])(ProtocolSession&) = {QueryVolumes,        QueryDomain,      QuerySsl,
                                                    VerifyAdminPassword, SetStaticAddress, EnableDhcpClient};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool opened = [] {
        session.protocolServices = {&lan, &lan, &lan};
        OpenEndpoints(session);
        return true;
    }();
    (void)opened;
    if (size == 0) return 0;

    lan.Reset();
    std::memset(&selectionContext, 0, sizeof selectionContext);
    std::vector<std::vector<Record>> exchanges = ReadRecords(data + 1, size - 1);
    std::vector<Datagram> onRequest;

    Begin(exchanges[0], 0, onRequest);
    DiscoverDevices(session, data[0] & 3, (data[0] >> 2) & 3);
    CheckRecords();
    if (deviceList.head != nullptr) {
        CopyTextField(selectionContext.deviceAddress, deviceList.head->ipText);
        CopyTextField(selectionContext.userName, "admin");
        CopyTextField(selectionContext.password, "pw");
        CopyTextField(selectionContext.newAddress, "10.0.0.77");
        CopyTextField(selectionContext.netmask, "255.0.0.0");
        CopyTextField(selectionContext.gateway, "10.0.0.1");
        for (int i = 0; i < 6; ++i) {
            Begin(exchanges[i + 1], i + 1, onRequest);
            kOperations[i](session);
            CheckRecords();
        }
    }
    lan.Reset();
    FreeDeviceList(session.deviceList);
    FreeVolumeList(session.volumeList);
    return 0;
}
