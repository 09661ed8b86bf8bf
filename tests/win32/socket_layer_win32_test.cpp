#include "platform/socket_layer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Sockets on the loopback address and on addresses no computer holds; no
// datagram leaves the computer. A port of their own, so that a running copy
// of the program is no hindrance.
constexpr uint16_t kTestPort = 23579;

uint32_t Address(const char* text)
{
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

class Win32SocketLayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sockets.Startup(), 1); }
    void TearDown() override { sockets.Cleanup(); }

    SocketLayer& sockets = SystemSocketLayer();
    const uint32_t group = Address("224.0.0.1");
};

TEST_F(Win32SocketLayerTest, AnAddressThatIsNotLocalIsReportedAndStillGivesASocket)
{
    // 192.0.2.1 is kept for documentation: no computer holds it. Windows
    // refuses the bind; wine binds and then refuses the join.
    SocketFault fault{};
    const SocketHandle handle = sockets.OpenReceiveSocket("192.0.2.1", group, kTestPort, fault);
    EXPECT_NE(handle, kNoSocket);
    const std::string call = fault.call;
    EXPECT_TRUE(call == "bind 192.0.2.1:23579" || call == "join the group on 192.0.2.1") << call;
    EXPECT_NE(fault.reason[0], '\0');
    EXPECT_EQ(sockets.WaitReadable(handle, 10000), 0);
    sockets.Close(handle);
}

TEST_F(Win32SocketLayerTest, AnAddressTextThatIsNoAddressOpensNothing)
{
    SocketFault fault{};
    EXPECT_EQ(sockets.OpenReceiveSocket("10.0.0.256", group, kTestPort, fault), kNoSocket);
    EXPECT_STREQ(fault.call, "read the local address");
}

TEST_F(Win32SocketLayerTest, ADatagramSentToTheBoundAddressIsReadOnceWhole)
{
    SocketFault fault{};
    const SocketHandle receive = sockets.OpenReceiveSocket("127.0.0.1", group, kTestPort, fault);
    if (std::strncmp(fault.call, "bind", 4) == 0) GTEST_SKIP() << "no loopback here: " << fault.reason;
    ASSERT_NE(receive, kNoSocket);
    const SocketHandle send = sockets.OpenSendSocket();
    ASSERT_NE(send, kNoSocket);
    EXPECT_NE(send, receive);

    const uint8_t datagram[] = {0x01, 0x00, 0x7F, 0xFF, 0x10};
    sockets.SendTo(send, datagram, sizeof datagram, Address("127.0.0.1"), kTestPort);
    ASSERT_EQ(sockets.WaitReadable(receive, 2000000), 1);
    uint8_t buffer[4097] = {};
    ASSERT_EQ(sockets.ReceiveFrom(receive, buffer, 4096), static_cast<long>(sizeof datagram));
    EXPECT_EQ(std::memcmp(buffer, datagram, sizeof datagram), 0);
    EXPECT_EQ(sockets.WaitReadable(receive, 10000), 0);

    sockets.Close(send);
    sockets.Close(receive);
}

TEST_F(Win32SocketLayerTest, AClosedOrUnknownHandleIsNeitherReadableNorRead)
{
    const SocketHandle send = sockets.OpenSendSocket();
    ASSERT_NE(send, kNoSocket);
    EXPECT_GE(send, 0);
    sockets.Close(send);
    uint8_t buffer[16];
    EXPECT_EQ(sockets.WaitReadable(send, 1000), 0);
    EXPECT_EQ(sockets.ReceiveFrom(send, buffer, sizeof buffer), -1);
    EXPECT_EQ(sockets.WaitReadable(12345, 1000), 0);
    EXPECT_EQ(sockets.ReceiveFrom(kNoSocket, buffer, sizeof buffer), -1);
}

// Winsock hands out the number of a closed socket again; a handle closed
// twice must not close the socket that got its number.
TEST_F(Win32SocketLayerTest, ClosingAClosedHandleAgainLeavesLaterSocketsAlone)
{
    const SocketHandle first = sockets.OpenSendSocket();
    ASSERT_NE(first, kNoSocket);
    sockets.Close(first);
    SocketFault fault{};
    const SocketHandle receive = sockets.OpenReceiveSocket("127.0.0.1", group, kTestPort, fault);
    if (std::strncmp(fault.call, "bind", 4) == 0) GTEST_SKIP() << "no loopback here: " << fault.reason;
    const SocketHandle send = sockets.OpenSendSocket();
    sockets.Close(first);

    const uint8_t datagram[] = {0x42};
    sockets.SendTo(send, datagram, sizeof datagram, Address("127.0.0.1"), kTestPort);
    EXPECT_EQ(sockets.WaitReadable(receive, 2000000), 1);
    uint8_t buffer[16] = {};
    EXPECT_EQ(sockets.ReceiveFrom(receive, buffer, sizeof buffer), 1L);
    sockets.Close(send);
    sockets.Close(receive);
}

TEST_F(Win32SocketLayerTest, LocalAddressesAreDistinctDottedTextsWithinTheBound)
{
    char addresses[9][kAddressTextSize] = {};
    const int count = sockets.ListLocalAddresses(addresses, 8);
    ASSERT_GE(count, 0);
    ASSERT_LE(count, 8);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(Address(addresses[i]), 0u) << addresses[i];
        EXPECT_NE(std::strncmp(addresses[i], "127.", 4), 0) << addresses[i];
        for (int j = 0; j < i; ++j) EXPECT_STRNE(addresses[i], addresses[j]);
    }
    EXPECT_EQ(addresses[8][0], '\0');
    EXPECT_EQ(sockets.ListLocalAddresses(addresses, 0), 0);
}

} // namespace
