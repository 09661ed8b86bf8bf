/*
 * Checks the bytes that the request builders write, offset by offset, and what the reply readers
 * make of hand-built replies. Each test starts with a fixed client id and a zeroed buffer, lets
 * one builder fill that buffer, then compares the returned length, the shared 24-byte header and
 * the payload. Bytes that a request does not use must still be zero, so a test that builds a
 * second request clears the buffer first. The reply tests go the other way: they alter or cut a
 * reply and check what is accepted or read from it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol/datagrams.h"
#include "tests/fakes/device_replies.h"

namespace {

const DeviceIdentity kIdentity = {{0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E}, {192, 168, 0, 32}};

// The fixture object is made anew for each test, so neither the id nor the buffer carries over
// from one test to the next.
class DatagramLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In a message the id starts at byte 1, so the six nonzero values land on bytes 1 to 6 and
        // the four zeros on bytes 7 to 10.
        const uint8_t id[kClientIdSize] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0, 0, 0, 0};
        std::memcpy(clientId.bytes, id, sizeof id);
    }

    // Header layout: the kind at 0, the client id at 1 to 10, the hardware address at 11 to 16,
    // the IPv4 address at 17 to 20, the sub-code at 21 and two zero bytes. The payload therefore
    // starts at 24.
    void ExpectAddressedHeader(uint8_t kind, uint8_t subCode) const
    {
        EXPECT_EQ(buffer[0], kind);
        EXPECT_EQ(0, std::memcmp(buffer + 1, clientId.bytes, kClientIdSize));
        EXPECT_EQ(0, std::memcmp(buffer + 11, kIdentity.hwAddress, 6));
        EXPECT_EQ(0, std::memcmp(buffer + 17, kIdentity.ipv4, 4));
        EXPECT_EQ(buffer[21], subCode);
        EXPECT_EQ(buffer[22], 0);
        EXPECT_EQ(buffer[23], 0);
    }

    // A reply that echoes the test's client id.
    Bytes Ours() const { return {clientId.bytes, clientId.bytes + kClientIdSize}; }

    // The range is half open: `to` itself is not looked at, and an empty range counts as zero.
    bool ZeroFrom(size_t from, size_t to) const
    {
        for (size_t i = from; i < to; ++i) {
            if (buffer[i] != 0) return false;
        }
        return true;
    }

    ClientId clientId{};
    uint8_t buffer[kRequestCapacity] = {};
};

TEST_F(DatagramLayoutTest, DiscoveryRequestIsTheHeaderAlone)
{
    // 11 is one kind byte plus the ten bytes of the client id; a discovery names no device.
    ASSERT_EQ(BuildDiscoveryRequest(buffer, clientId), 11u);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(0, std::memcmp(buffer + 1, clientId.bytes, kClientIdSize));
    EXPECT_TRUE(ZeroFrom(11, kRequestCapacity));
}

TEST_F(DatagramLayoutTest, QuestionsAreTwentyEightBytesWithAnEmptyPayload)
{
    for (uint8_t subCode : {kSubCodeVolumes, kSubCodeDomain, kSubCodeSsl}) {
        // Without this, bytes left by the previous sub-code could be mistaken for bytes written in
        // this round.
        std::memset(buffer, 0, sizeof buffer);
        // 28 is the 24-byte header plus a four-byte payload count, which is zero here.
        ASSERT_EQ(BuildQueryRequest(buffer, clientId, kIdentity, subCode), 28u);
        ExpectAddressedHeader(3, subCode);
        EXPECT_TRUE(ZeroFrom(22, kRequestCapacity)) << "sub-code " << int(subCode);
    }
}

TEST_F(DatagramLayoutTest, LoginCarriesUserSeparatorAndPassword)
{
    // 24 header bytes, 4 count bytes and 7 payload bytes make 35. The payload is the five letters
    // of the user name and the two separator bytes; an empty password adds nothing after them.
    ASSERT_EQ(BuildLoginRequest(buffer, clientId, kIdentity, "admin", ""), 35u);
    ExpectAddressedHeader(3, 4);
    const uint8_t payload[] = {7, 0, 0, 0, 'a', 'd', 'm', 'i', 'n', 0x55, 0xAA};
    EXPECT_EQ(0, std::memcmp(buffer + 24, payload, sizeof payload));

    std::memset(buffer, 0, sizeof buffer);
    // The separator is sent even between two empty texts, so the count is 2 and the length 24 + 4
    // + 2 = 30.
    ASSERT_EQ(BuildLoginRequest(buffer, clientId, kIdentity, "", ""), 30u);
    const uint8_t separatorsOnly[] = {2, 0, 0, 0, 0x55, 0xAA};
    EXPECT_EQ(0, std::memcmp(buffer + 24, separatorsOnly, sizeof separatorsOnly));

    std::memset(buffer, 0, sizeof buffer);
    ASSERT_EQ(BuildLoginRequest(buffer, clientId, kIdentity, "root", "s3cret"), 40u);
    // 4 letters, 2 separator bytes and 6 password characters make 12, and 28 + 12 gives the length
    // of 40.
    EXPECT_EQ(buffer[24], 12);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 28), 12), "root\x55\xAAs3cret");
}

TEST_F(DatagramLayoutTest, StaticAddressOrderCarriesTextsInFixedFieldsAndTheAddressCounted)
{
    // The netmask has the 16 bytes from 24, the gateway the 16 bytes from 40, the count of the
    // address text is at 56 and the text itself at 60. With 12 characters the request ends at 72.
    ASSERT_EQ(BuildStaticAddressRequest(buffer, clientId, kIdentity, "192.168.0.32", "255.255.255.0", "192.168.0.1"),
              72u);
    ExpectAddressedHeader(5, 1);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer + 24), "255.255.255.0");
    // The netmask text is 13 characters long, so bytes 37 to 39 pad its field.
    EXPECT_TRUE(ZeroFrom(24 + 13, 40));
    EXPECT_STREQ(reinterpret_cast<char*>(buffer + 40), "192.168.0.1");
    EXPECT_TRUE(ZeroFrom(40 + 11, 56));
    const uint8_t length[] = {12, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(buffer + 56, length, 4));
    // The new address has a count and no terminator inside the 72 bytes, so it is compared by
    // length and not as a C string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 60), 12), "192.168.0.32");
    EXPECT_TRUE(ZeroFrom(72, kRequestCapacity));

    std::memset(buffer, 0, sizeof buffer);
    BuildStaticAddressRequest(buffer, clientId, kIdentity, "10.0.0.2", "255.0.0.0", "");
    EXPECT_TRUE(ZeroFrom(40, 56)) << "an empty gateway leaves its field all zero";
}

TEST_F(DatagramLayoutTest, DhcpOrderIsSixtyBytesWithNothingAfterTheSubCode)
{
    ASSERT_EQ(BuildDhcpClientRequest(buffer, clientId, kIdentity), 60u);
    ExpectAddressedHeader(5, 2);
    EXPECT_TRUE(ZeroFrom(22, kRequestCapacity));
}

TEST_F(DatagramLayoutTest, ReplyCheckLooksAtTheSixRandomBytesOnly)
{
    Bytes reply = SetReply({10, 0, 0, 7}, Ours());
    EXPECT_TRUE(PassesReplyCheck(clientId, reply.data(), reply.size()));
    reply[8] ^= 0x5A; // bytes 7 to 10 are not examined
    EXPECT_TRUE(PassesReplyCheck(clientId, reply.data(), reply.size()));
    for (size_t byte = 1; byte <= 6; ++byte) {
        Bytes altered = SetReply({10, 0, 0, 7}, Ours());
        // One flipped bit in a fresh reply, so that a refusal can come from this byte alone.
        altered[byte] ^= 0x01;
        EXPECT_FALSE(PassesReplyCheck(clientId, altered.data(), altered.size())) << "byte " << byte;
    }
    // Six bytes end at index 5, but the last examined byte of the echo is at index 6.
    EXPECT_FALSE(PassesReplyCheck(clientId, reply.data(), 6)) << "too short to hold the echo";
}

TEST_F(DatagramLayoutTest, ReplyAddressIsDottedWithoutLeadingZeros)
{
    char text[kAddressTextSize];
    for (const auto& [ip, expected] : std::vector<std::pair<Ipv4, std::string>>{
             {{10, 0, 0, 7}, "10.0.0.7"}, {{255, 255, 255, 255}, "255.255.255.255"}, {{0, 0, 0, 0}, "0.0.0.0"}}) {
        const Bytes reply = SetReply(ip);
        ReplyAddressText(reply.data(), text);
        EXPECT_EQ(std::string(text), expected);
    }
}

// The reader gets the datagram alone: once in a buffer of exactly its size
// (a read past it is caught under the address sanitizer), once followed by
// bytes that are not zero, so that no trailing zero hides a read past its end.
TEST_F(DatagramLayoutTest, DiscoveryReplyNamesAreReadFromTheReceivedBytesOnly)
{
    // A reply of `kind` that ends `nameBytesSent` bytes into its name, while the count in front of
    // the name says `declared`.
    struct CutCase {
        uint8_t kind;
        size_t nameOffset;
        size_t nameBytesSent;
        uint32_t declared;
    };
    const CutCase cases[] = {
        {2, 60, 11, 1000},  {7, 72, 11, 1000}, {8, 104, 11, 1000}, // the count claims more than came
        {2, 60, 0, 20},                                            // the datagram ends where the name starts
        {8, 104, 255, 300},                                        // cut at the datagram's end, at the field's size
    };
    for (const CutCase& c : cases) {
        DeviceProfile profile;
        profile.kind = c.kind;
        // Longer than any cut below, so the cut always falls inside the name or at its start.
        profile.name = std::string(300, 'n');
        Bytes reply = DiscoveryReply(profile);
        // The count sits in the four bytes before the name, lowest byte first: 1000 becomes E8 03
        // 00 00.
        for (int i = 0; i < 4; ++i) reply[c.nameOffset - 4 + i] = static_cast<uint8_t>(c.declared >> (8 * i));
        const size_t length = c.nameOffset + c.nameBytesSent;
        ASSERT_LE(length, reply.size());

        std::vector<uint8_t> exact(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(length));
        std::vector<uint8_t> padded = exact;
        // A reader that trusted the count would pick up X here: with 0 name bytes sent and 20
        // declared, it would return twenty of them.
        padded.resize(length + 400, 'X');
        for (const std::vector<uint8_t>* bytes : {&exact, &padded}) {
            DiscoveryReplyFields fields{};
            // The length passed is that of the datagram in both rounds, not the size of the padded
            // vector.
            ASSERT_TRUE(ReadDiscoveryReply(bytes->data(), length, fields)) << "kind " << int(c.kind);
            EXPECT_EQ(std::string(fields.name), std::string(c.nameBytesSent, 'n'))
                << "kind " << int(c.kind) << ", " << c.nameBytesSent << " name bytes received";
        }
    }
}

} // namespace
