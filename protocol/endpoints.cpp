#include "protocol/endpoints.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/endpoint_faults.h"
#include "protocol/protocol_services.h"

EndpointTable endpointTable = {};
ClientId clientId = {};

namespace {

uint32_t GroupAddress()
{
    return InetAddr(kGroupAddressText);
}

void ListLocalAddresses()
{
    std::memset(endpointTable.localAddress, 0, sizeof endpointTable.localAddress);
    endpointTable.endpointCount =
        protocolServices.sockets->ListLocalAddresses(endpointTable.localAddress, kMaxEndpoints);
    if (endpointTable.endpointCount < 0) endpointTable.endpointCount = 0;
    if (endpointTable.endpointCount > kMaxEndpoints) endpointTable.endpointCount = kMaxEndpoints;
    // Whatever the layer wrote, every slot ends inside its 16 bytes.
    for (auto& slot : endpointTable.localAddress) slot[kAddressTextSize - 1] = '\0';
}

void MakeClientId()
{
    std::minstd_rand generator(protocolServices.clock->SeedValue());
    for (int i = 0; i < kClientIdCheckedBytes; ++i) {
        clientId.bytes[i] = static_cast<uint8_t>(generator() & 0xFF);
    }
    for (int i = kClientIdCheckedBytes; i < kClientIdSize; ++i) clientId.bytes[i] = 0;
}

} // namespace

void OpenEndpoints()
{
    SocketLayer& sockets = *protocolServices.sockets;
    if (sockets.Startup() == 0) std::exit(1);

    ListLocalAddresses();
    MakeClientId();

    for (auto& s : endpointTable.sendSocket) s = kNoSocket;
    for (auto& s : endpointTable.receiveSocket) s = kNoSocket;
    std::memset(endpointTable.openFault, 0, sizeof endpointTable.openFault);
    // All send sockets first, then the receive sockets.
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        endpointTable.sendSocket[i] = sockets.OpenSendSocket();
    }
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        SocketFault& fault = endpointTable.openFault[i];
        endpointTable.receiveSocket[i] = sockets.OpenReceiveSocket(
            endpointTable.localAddress[i], GroupAddress(), DEVICE_PORT, fault);
        fault.call[sizeof fault.call - 1] = '\0';
        fault.reason[sizeof fault.reason - 1] = '\0';
        if (endpointTable.receiveSocket[i] == kNoSocket && fault.call[0] == '\0') {
            CopyTextField(fault.call, "socket");
            CopyTextField(fault.reason, "no socket could be opened");
        }
    }
    TraceEndpointFaults();
}

void CloseEndpoints()
{
    SocketLayer& sockets = *protocolServices.sockets;
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        sockets.Close(endpointTable.sendSocket[i]);
        sockets.Close(endpointTable.receiveSocket[i]);
        endpointTable.sendSocket[i] = kNoSocket;
        endpointTable.receiveSocket[i] = kNoSocket;
    }
    sockets.Cleanup();
}

void SetEndpointInterface(int endpoint)
{
    protocolServices.sockets->SetMulticastInterface(
        endpointTable.sendSocket[endpoint], InetAddr(endpointTable.localAddress[endpoint]));
}

void SendToGroup(int endpoint, const uint8_t* data, size_t length)
{
    protocolServices.sockets->SendTo(endpointTable.sendSocket[endpoint], data, length,
                                     GroupAddress(), DEVICE_PORT);
}

namespace {

ReceiveResult ReceiveWithin(int endpoint, ReceiveBuffer& buffer, long waitMicroseconds)
{
    SocketLayer& sockets = *protocolServices.sockets;
    const SocketHandle socket = endpointTable.receiveSocket[endpoint];
    buffer.length = 0;
    if (sockets.WaitReadable(socket, waitMicroseconds) == 0) return ReceiveResult::Nothing;
    const long n = sockets.ReceiveFrom(socket, buffer.bytes, kDatagramCapacity);
    if (n < 0) return ReceiveResult::Failed;
    buffer.length = static_cast<size_t>(n) > kDatagramCapacity ? kDatagramCapacity
                                                                : static_cast<size_t>(n);
    buffer.bytes[buffer.length] = 0;
    return ReceiveResult::Datagram;
}

} // namespace

ReceiveResult ReceiveOnEndpoint(int endpoint, ReceiveBuffer& buffer)
{
    return ReceiveWithin(endpoint, buffer, kReceiveWaitMicroseconds);
}

ReceiveResult ReceiveWaitingOnEndpoint(int endpoint, ReceiveBuffer& buffer)
{
    return ReceiveWithin(endpoint, buffer, 0);
}

int WaitOnEndpoints(const int* endpoints, int count, long timeoutMicroseconds)
{
    SocketHandle sockets[kMaxEndpoints];
    if (count <= 0 || count > kMaxEndpoints) return -1;
    for (int i = 0; i < count; ++i) sockets[i] = endpointTable.receiveSocket[endpoints[i]];
    const int ready = protocolServices.sockets->WaitAnyReadable(sockets, count, timeoutMicroseconds);
    return ready >= 0 && ready < count ? endpoints[ready] : -1;
}
