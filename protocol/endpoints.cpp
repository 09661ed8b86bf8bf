#include "protocol/endpoints.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/endpoint_faults.h"
#include "protocol/protocol_services.h"
#include "protocol/protocol_session.h"

namespace {

uint32_t GroupAddress()
{
    return InetAddr(kGroupAddressText);
}

void ListLocalAddresses(ProtocolSession& session)
{
    EndpointTable& endpointTable = session.endpointTable;
    std::memset(endpointTable.localAddress, 0, sizeof endpointTable.localAddress);
    endpointTable.endpointCount =
        session.protocolServices.sockets->ListLocalAddresses(endpointTable.localAddress, kMaxEndpoints);
    if (endpointTable.endpointCount < 0) endpointTable.endpointCount = 0;
    if (endpointTable.endpointCount > kMaxEndpoints) endpointTable.endpointCount = kMaxEndpoints;
    // Whatever the layer wrote, every slot ends inside its 16 bytes.
    for (auto& slot : endpointTable.localAddress) slot[kAddressTextSize - 1] = '\0';
}

void MakeClientId(ProtocolSession& session)
{
    ClientId& clientId = session.clientId;
    std::minstd_rand generator(session.protocolServices.clock->SeedValue());
    for (int i = 0; i < kClientIdCheckedBytes; ++i) {
        clientId.bytes[i] = static_cast<uint8_t>(generator() & 0xFF);
    }
    for (int i = kClientIdCheckedBytes; i < kClientIdSize; ++i) clientId.bytes[i] = 0;
}

} // namespace

void OpenEndpoints(ProtocolSession& session)
{
    SocketLayer& sockets = *session.protocolServices.sockets;
    if (sockets.Startup() == 0) std::exit(1);

    ListLocalAddresses(session);
    MakeClientId(session);

    EndpointTable& endpointTable = session.endpointTable;
    for (auto& s : endpointTable.sendSocket) s = kNoSocket;
    for (auto& s : endpointTable.receiveSocket) s = kNoSocket;
    std::memset(endpointTable.openFault, 0, sizeof endpointTable.openFault);
    // All send sockets first, then the receive sockets.
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        endpointTable.sendSocket[i] = sockets.OpenSendSocket();
    }
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        SocketFault& fault = endpointTable.openFault[i];
        endpointTable.receiveSocket[i] =
            sockets.OpenReceiveSocket(endpointTable.localAddress[i], GroupAddress(), DEVICE_PORT, fault);
        fault.call[sizeof fault.call - 1] = '\0';
        fault.reason[sizeof fault.reason - 1] = '\0';
        if (endpointTable.receiveSocket[i] == kNoSocket && fault.call[0] == '\0') {
            CopyTextField(fault.call, "socket");
            CopyTextField(fault.reason, "no socket could be opened");
        }
    }
    TraceEndpointFaults(session);
}

void CloseEndpoints(ProtocolSession& session)
{
    SocketLayer& sockets = *session.protocolServices.sockets;
    EndpointTable& endpointTable = session.endpointTable;
    for (int i = 0; i < endpointTable.endpointCount; ++i) {
        sockets.Close(endpointTable.sendSocket[i]);
        sockets.Close(endpointTable.receiveSocket[i]);
        endpointTable.sendSocket[i] = kNoSocket;
        endpointTable.receiveSocket[i] = kNoSocket;
    }
    sockets.Cleanup();
}

void SetEndpointInterface(ProtocolSession& session, int endpoint)
{
    const EndpointTable& endpointTable = session.endpointTable;
    session.protocolServices.sockets->SetMulticastInterface(endpointTable.sendSocket[endpoint],
                                                            InetAddr(endpointTable.localAddress[endpoint]));
}

void SendToGroup(ProtocolSession& session, int endpoint, const uint8_t* data, size_t length)
{
    session.protocolServices.sockets->SendTo(session.endpointTable.sendSocket[endpoint], data, length, GroupAddress(),
                                             DEVICE_PORT);
}

namespace {

ReceiveResult ReceiveWithin(ProtocolSession& session, int endpoint, ReceiveBuffer& buffer, long waitMicroseconds)
{
    SocketLayer& sockets = *session.protocolServices.sockets;
    const SocketHandle socket = session.endpointTable.receiveSocket[endpoint];
    buffer.length = 0;
    if (sockets.WaitReadable(socket, waitMicroseconds) == 0) return ReceiveResult::Nothing;
    const long n = sockets.ReceiveFrom(socket, buffer.bytes, kDatagramCapacity);
    if (n < 0) return ReceiveResult::Failed;
    buffer.length = static_cast<size_t>(n) > kDatagramCapacity ? kDatagramCapacity : static_cast<size_t>(n);
    buffer.bytes[buffer.length] = 0;
    return ReceiveResult::Datagram;
}

} // namespace

ReceiveResult ReceiveOnEndpoint(ProtocolSession& session, int endpoint, ReceiveBuffer& buffer)
{
    return ReceiveWithin(session, endpoint, buffer, kReceiveWaitMicroseconds);
}

ReceiveResult ReceiveWaitingOnEndpoint(ProtocolSession& session, int endpoint, ReceiveBuffer& buffer)
{
    return ReceiveWithin(session, endpoint, buffer, 0);
}

int WaitOnEndpoints(ProtocolSession& session, const int* endpoints, int count, long timeoutMicroseconds)
{
    SocketHandle sockets[kMaxEndpoints];
    if (count <= 0 || count > kMaxEndpoints) return -1;
    for (int i = 0; i < count; ++i) sockets[i] = session.endpointTable.receiveSocket[endpoints[i]];
    const int ready = session.protocolServices.sockets->WaitAnyReadable(sockets, count, timeoutMicroseconds);
    return ready >= 0 && ready < count ? endpoints[ready] : -1;
}
