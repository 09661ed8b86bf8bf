/*
 * Checks how endpoints are opened, read and closed, using a fake LAN that records socket calls,
 * closed handles and trace lines in place of a real network. The fake has to be installed in the
 * session before OpenEndpoints runs, because its addresses, seed and faults shape the table,
 * client id and reports that follow. The first group works on the fixture's session and LAN. The
 * second builds its own session, so that it can give single addresses a receive fault and then
 * read the user's report and the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/endpoint_faults.h"
#include "tests/unit/protocol_fixture.h"

namespace {

using EndpointsTest = ProtocolTest;

std::vector<std::string> Addresses(int count)
{
    std::vector<std::string> addresses;
    for (int i = 1; i <= count; ++i) addresses.push_back("10.0." + std::to_string(i) + ".1");
    return addresses;
}

TEST_F(EndpointsTest, AtMostEightEndpointsInTheSystemsOrderSendSocketsFirst)
{
    Open(Addresses(9));

    ASSERT_EQ(endpointTable.endpointCount, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(std::string(endpointTable.localAddress[i]), Addresses(9)[i]);
    }
    std::vector<std::string> expected = {"startup"};
    // The whole call list is compared, so a receive socket opened before the last send socket
    // fails the test, and so does a ninth open.
    for (int i = 0; i < 8; ++i) expected.emplace_back("open-send");
    for (int i = 0; i < 8; ++i) expected.push_back("open-receive " + Addresses(9)[i] + ":13579");
    EXPECT_EQ(lan->calls, expected);
}

TEST_F(EndpointsTest, CloseGoesInIndexOrderThenStopsTheSocketLayer)
{
    Open({"10.0.0.1", "10.0.0.2"});
    // The handles are copied before the close, so the comparison doesn't depend on what
    // CloseEndpoints leaves in the table.
    const std::vector<SocketHandle> expected = {endpointTable.sendSocket[0], endpointTable.receiveSocket[0],
                                                endpointTable.sendSocket[1], endpointTable.receiveSocket[1]};
    CloseEndpoints(session);
    EXPECT_EQ(lan->closedSockets, expected);
    EXPECT_EQ(lan->calls.back(), "cleanup");
}

TEST_F(EndpointsTest, NoAddressMeansNoSocketsButTheLayerStillStartsAndStops)
{
    Open({});
    EXPECT_EQ(endpointTable.endpointCount, 0);
    CloseEndpoints(session);
    EXPECT_TRUE(lan->closedSockets.empty());
    EXPECT_EQ(lan->calls, (std::vector<std::string>{"startup", "cleanup"}));
}

TEST_F(EndpointsTest, ClientIdIsSixBytesFromTheSeedAndFourZeros)
{
    // The seed has to be set before OpenEndpoints, which produces the id. The bytes are returned
    // as a copy, so the first id survives when the next call overwrites clientId.
    auto idFor = [this](uint32_t seed) {
        lan = std::make_unique<FakeLan>();
        lan->seed = seed;
        lan->Install(session);
        OpenEndpoints(session);
        return Bytes(clientId.bytes, clientId.bytes + kClientIdSize);
    };
    const Bytes first = idFor(1700000000);
    EXPECT_EQ(Bytes(first.begin() + 6, first.end()), Bytes(4, 0));
    EXPECT_EQ(idFor(1700000000), first) << "the same seed gives the same identity";
    EXPECT_NE(idFor(1700000001), first);
}

TEST_F(EndpointsTest, SocketLayerThatCannotStartEndsTheProcessWithStatusOne)
{
    lan->startupResult = 0;
    // EXPECT_EXIT runs the call in a child process, so the exit doesn't take the test run down
    // with it.
    EXPECT_EXIT(OpenEndpoints(session), ::testing::ExitedWithCode(1), "");
}

TEST_F(EndpointsTest, ReceiveReadsOneDatagramAndEndsItWithAZeroByte)
{
    ReceiveBuffer buffer{};
    EXPECT_EQ(ReceiveOnEndpoint(session, 0, buffer), ReceiveResult::Nothing);
    EXPECT_EQ(lan->nowMicroseconds, 10'000) << "one 10 ms wait";

    // The filler makes sure that the zero after "abc" is written by the receive and isn't left
    // over from the initialiser.
    std::memset(buffer.bytes, 0xEE, sizeof buffer.bytes);
    lan->Deliver(0, Bytes{'a', 'b', 'c'});
    // Queued before the first read, so a receive that took more than one datagram would spoil the
    // length of 3. Its 5000 bytes are cut to 4096, and the closing zero goes to index 4096, which
    // is why the buffer needs a byte beyond the limit.
    lan->Deliver(0, Bytes(5000, 'x'));
    ASSERT_EQ(ReceiveOnEndpoint(session, 0, buffer), ReceiveResult::Datagram);
    EXPECT_EQ(buffer.length, 3u);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer.bytes), "abc");

    ASSERT_EQ(ReceiveOnEndpoint(session, 0, buffer), ReceiveResult::Datagram);
    EXPECT_EQ(buffer.length, 4096u) << "at most 4096 bytes are read";
    EXPECT_EQ(buffer.bytes[4096], 0);

    lan->DeliverFailedRead(0);
    EXPECT_EQ(ReceiveOnEndpoint(session, 0, buffer), ReceiveResult::Failed);
}

} // namespace

namespace {

SocketFault Fault(const char* call, const char* reason)
{
    SocketFault fault{};
    CopyTextField(fault.call, call);
    CopyTextField(fault.reason, reason);
    return fault;
}

TEST(EndpointFaultsTest, AFailedEndpointStaysInTheTableAndIsToldOnce)
{
    ProtocolSession session;
    const EndpointTable& endpointTable = session.endpointTable;
    FakeLan lan({"10.0.1.1", "10.0.2.1", "10.0.3.1"});
    lan.receiveFaults["10.0.2.1"] = Fault("bind 10.0.2.1:13579", "Address already in use");
    lan.receiveFaults["10.0.3.1"] = Fault("join the group on 10.0.3.1", "No such device");
    lan.Install(session);
    OpenEndpoints(session);

    EXPECT_EQ(endpointTable.endpointCount, 3);
    EXPECT_EQ(EndpointListens(session, 0), 1);
    EXPECT_EQ(EndpointListens(session, 1), 0);
    EXPECT_EQ(ListeningEndpointCount(session), 1);
    char text[512];
    // An endpoint without a fault returns 0 and still writes an empty string; text is
    // uninitialised up to here.
    EXPECT_EQ(FormatEndpointFault(session, 0, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(FormatEndpointFault(session, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "10.0.2.1: bind 10.0.2.1:13579: Address already in use");

    ASSERT_EQ(DescribeEndpointFaults(session, text, sizeof text), 1);
    EXPECT_STREQ(text,
                 "No device can be found through these local addresses:\n"
                 "10.0.2.1: bind 10.0.2.1:13579: Address already in use\n"
                 "10.0.3.1: join the group on 10.0.3.1: No such device");
    // Compared after the format and describe calls, so it also shows that asking for a report adds
    // no trace line.
    EXPECT_EQ(lan.traceLines,
              (std::vector<std::string>{"endpoint 10.0.2.1: bind 10.0.2.1:13579: Address already in use\n",
                                        "endpoint 10.0.3.1: join the group on 10.0.3.1: No such device\n"}));

    // A report too long for its field keeps whole lines only.
    char small[80];
    // The heading takes 53 characters and the first fault line another 53, so with the line break
    // 107 would be needed where 79 fit. The fault is left out whole, and the result is still 1.
    ASSERT_EQ(DescribeEndpointFaults(session, small, sizeof small), 1);
    EXPECT_STREQ(small, "No device can be found through these local addresses:");
}

TEST(EndpointFaultsTest, NoAddressAtAllIsSaidAndEveryListeningEndpointIsQuiet)
{
    ProtocolSession session;
    FakeLan lan(std::vector<std::string>{});
    lan.Install(session);
    OpenEndpoints(session);
    char text[512];
    EXPECT_EQ(ListeningEndpointCount(session), 0);
    ASSERT_EQ(DescribeEndpointFaults(session, text, sizeof text), 1);
    EXPECT_STREQ(text,
                 "No device can be found: no local IPv4 address to search through (no "
                 "network interface that is up carries multicast).");
    EXPECT_EQ(lan.traceLines.size(), 1u);

    // The same session is opened again on a LAN without faults. The count must come from the new
    // table, and text, which still holds the previous message, must be emptied.
    FakeLan healthy({"10.0.1.1", "10.0.2.1"});
    healthy.Install(session);
    OpenEndpoints(session);
    EXPECT_EQ(ListeningEndpointCount(session), 2);
    EXPECT_EQ(DescribeEndpointFaults(session, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(healthy.traceLines.empty());
}

} // namespace
