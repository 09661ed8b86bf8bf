/*
 * Tables of typed addresses, each with the verdict wanted from the checks on a device's static IP
 * configuration. The digit, netmask and gateway checks are called alone first; then
 * CheckStaticConfiguration is run over whole configurations, where it matters which refusal comes
 * first and which fields had passed by then. A check returns 1 for accepted and 0 for refused, and
 * a refusal describes itself in a CheckFailure, which is read after a 0 only. The last test looks
 * at the dotted texts that an accepted configuration carries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lan/address_checks.h"

namespace {

// The false flag says that something was typed, so Typed(0, 0, 0, 0) is not the same as kBlank
// although the four parts agree. The parts are plain ints with no range check, which lets a row
// use 256 or 300 to go past an upper limit.
TypedAddress Typed(int a, int b, int c, int d)
{
    return {{a, b, c, d}, false};
}

const TypedAddress kBlank = {{0, 0, 0, 0}, true};

// The part counts from 0, so the text's "4th digit" is part 3. Accepted rows carry -1 there, which
// is not compared because the loop moves on before it looks at the failure.
struct DigitCase {
    AddressKind kind;
    TypedAddress address;
    const char* message; // nullptr: accepted
    int part;
};

// The limits differ by kind. An IP address takes 1-254 in its outer parts and 0-254 in the middle
// ones; a netmask 1-255 first, 0-255 in the middle and 0-254 last; a gateway 1-255 first, 0-255 in
// the middle and 1-254 last. So 255 as a first part is refused in an IP address but passes in a
// gateway.
TEST(AddressChecksTest, DigitRulesPerKindAndPart)
{
    const DigitCase cases[] = {
        {AddressKind::IpAddress, Typed(0, 1, 2, 3), "Invalid IP address in 1st digit. It should be 1-254.", 0},
        {AddressKind::IpAddress, Typed(10, 255, 0, 1), "Invalid IP address in 2nd digit. It should be 0-254.", 1},
        {AddressKind::IpAddress, Typed(10, 0, 255, 1), "Invalid IP address in 3rd digit. It should be 0-254.", 2},
        {AddressKind::IpAddress, Typed(10, 0, 0, 255), "Invalid IP address in 4th digit. It should be 1-254.", 3},
        {AddressKind::IpAddress, Typed(10, 0, 0, 0), "Invalid IP address in 4th digit. It should be 1-254.", 3},
        {AddressKind::IpAddress, Typed(255, 0, 0, 1), "Invalid IP address in 1st digit. It should be 1-254.", 0},
        {AddressKind::IpAddress, Typed(1, 0, 0, 1), nullptr, -1},
        {AddressKind::IpAddress, Typed(254, 254, 254, 254), nullptr, -1},
        // The first failing part is the one reported.
        {AddressKind::IpAddress, Typed(0, 255, 255, 0), "Invalid IP address in 1st digit. It should be 1-254.", 0},
        {AddressKind::SubnetMask, Typed(0, 0, 0, 0), "Invalid subnet mask address in 1st digit. It should be 1-255.",
         0},
        {AddressKind::SubnetMask, Typed(255, 255, 255, 255),
         "Invalid subnet mask address in 4th digit. It should be 0-254.", 3},
        {AddressKind::SubnetMask, Typed(255, 255, 255, 254), nullptr, -1},
        {AddressKind::SubnetMask, Typed(255, 256, 0, 0),
         "Invalid subnet mask address in 2nd digit. It should be 0-255.", 1},
        {AddressKind::SubnetMask, Typed(255, 0, 300, 0),
         "Invalid subnet mask address in 3rd digit. It should be 0-255.", 2},
        {AddressKind::Gateway, kBlank, nullptr, -1},
        {AddressKind::Gateway, Typed(0, 0, 0, 1), "Invalid gateway IP address in 1st digit. It should be 1-255.", 0},
        {AddressKind::Gateway, Typed(10, 256, 0, 1), "Invalid gateway IP address in 2nd digit. It should be 0-255.", 1},
        {AddressKind::Gateway, Typed(10, 0, 256, 1), "Invalid gateway IP address in 3rd digit. It should be 0-255.", 2},
        // Some parts typed: the empty ones read 0.
        {AddressKind::Gateway, Typed(10, 0, 0, 0), "Invalid gateway IP address in 4th digit. It should be 1-254.", 3},
        {AddressKind::Gateway, Typed(255, 255, 255, 254), nullptr, -1},
    };
    for (const DigitCase& c : cases) {
        // Made anew for each row, so that a text or part left by an earlier refusal cannot satisfy
        // the comparisons of this one.
        CheckFailure failure{};
        const int accepted = CheckAddressDigits(c.kind, c.address, failure);
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        if (c.message == nullptr) {
            EXPECT_EQ(accepted, 1);
            continue;
        }
        // A wrongly accepted address ends the test here, since there would be no refusal to
        // compare below.
        ASSERT_EQ(accepted, 0);
        EXPECT_STREQ(failure.message, c.message);
        EXPECT_STREQ(failure.caption, "Error");
        EXPECT_EQ(failure.icon, MessageIcon::Information);
        EXPECT_EQ(failure.field, c.kind);
        EXPECT_EQ(failure.part, c.part);
    }
}

TEST(AddressChecksTest, NetmaskBitsAreOnesThenZeros)
{
    struct MaskCase {
        int mask[4];
        int accepted;
    };
    const MaskCase cases[] = {
        {{255, 255, 255, 0}, 1}, {{255, 255, 255, 254}, 1}, {{128, 0, 0, 0}, 1},       {{255, 255, 255, 255}, 1},
        {{255, 0, 255, 0}, 0},   {{0, 255, 255, 0}, 0},     {{0, 0, 0, 0}, 0},         {{255, 255, 254, 1}, 0},
        {{254, 255, 0, 0}, 0},   {{255, 128, 0, 0}, 1},     {{255, 255, 255, 253}, 0},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(CheckNetmaskBits(c.mask), c.accepted)
            << c.mask[0] << "." << c.mask[1] << "." << c.mask[2] << "." << c.mask[3];
    }
}

TEST(AddressChecksTest, TheGatewayLiesInTheSubnetAndIsNeitherItsNetworkNorItsBroadcast)
{
    struct GatewayCase {
        int ip[4];
        int mask[4];
        int gateway[4];
        int accepted;
    };
    const GatewayCase cases[] = {
        {{192, 168, 1, 10}, {255, 255, 255, 248}, {192, 168, 1, 8}, 0},  // network address
        {{192, 168, 1, 10}, {255, 255, 255, 248}, {192, 168, 1, 15}, 0}, // broadcast address
        {{192, 168, 1, 10}, {255, 255, 255, 248}, {192, 168, 1, 17}, 0}, // another subnet
        {{192, 168, 1, 10}, {255, 255, 255, 248}, {192, 168, 1, 9}, 1},
        {{192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 2, 1}, 0},
        {{192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 1, 1}, 1},
        {{192, 168, 1, 10}, {255, 255, 255, 0}, {192, 168, 1, 10}, 1}, // the address itself passes
        {{10, 1, 2, 3}, {255, 0, 0, 0}, {10, 255, 255, 254}, 1},
    };
    for (const GatewayCase& c : cases) {
        EXPECT_EQ(CheckGatewayInSubnet(c.ip, c.mask, c.gateway), c.accepted)
            << c.gateway[0] << "." << c.gateway[1] << "." << c.gateway[2] << "." << c.gateway[3];
    }
}

TEST(AddressChecksTest, TheWholeConfigurationStopsAtTheFirstFailureInItsOrder)
{
    struct ConfigurationCase {
        TypedAddress ip{}, netmask{}, gateway{};
        const char* message = nullptr; // nullptr: accepted
        const char* caption = nullptr;
        int ipPassed = 0, netmaskPassed = 0;
        std::optional<AddressKind> field; // where the focus goes, if anywhere
        int part = -1;                    // -1 for none
    };
    const TypedAddress mask24 = Typed(255, 255, 255, 0);
    const ConfigurationCase cases[] = {
        {kBlank, kBlank, kBlank, "Please input IP address!", "Warning", 0, 0, std::nullopt, -1},
        {Typed(0, 0, 0, 0), kBlank, Typed(0, 300, 0, 0), "Please input net mask address!", "Warning", 0, 0,
         std::nullopt, -1},
        // 127 is refused before any digit rule, even with other parts out of range.
        {Typed(127, 0, 0, 1), mask24, kBlank, "IP address input error. Please try again.", "Warning", 0, 0,
         std::nullopt, -1},
        {Typed(127, 255, 255, 255), Typed(0, 0, 0, 0), kBlank, "IP address input error. Please try again.", "Warning",
         0, 0, std::nullopt, -1},
        {Typed(0, 1, 2, 3), mask24, kBlank, "Invalid IP address in 1st digit. It should be 1-254.", "Error", 0, 0,
         AddressKind::IpAddress, 0},
        {Typed(10, 0, 0, 1), Typed(255, 255, 255, 255), kBlank,
         "Invalid subnet mask address in 4th digit. It should be 0-254.", "Error", 1, 0, AddressKind::SubnetMask, 3},
        // Digit rules of the gateway come before the netmask's bits.
        {Typed(10, 0, 0, 1), Typed(255, 0, 255, 0), Typed(10, 0, 0, 0),
         "Invalid gateway IP address in 4th digit. It should be 1-254.", "Error", 1, 1, AddressKind::Gateway, 3},
        {Typed(10, 0, 0, 1), Typed(255, 0, 255, 0), kBlank, "Netmask address input invalid. Please try again.", "Error",
         1, 1, std::nullopt, -1},
        {Typed(192, 168, 1, 10), mask24, Typed(192, 168, 1, 255),
         "Invalid gateway IP address in 4th digit. It should be 1-254.", "Error", 1, 1, AddressKind::Gateway, 3},
        // The subnet's text names no field: the focus goes to the gateway's first part.
        {Typed(192, 168, 1, 10), mask24, Typed(192, 168, 2, 1),
         "You enter incorrect TCP/IP configuration. Please try again.", "Error", 1, 1, AddressKind::Gateway, 0},
        {Typed(192, 168, 1, 10), Typed(255, 255, 255, 128), Typed(192, 168, 1, 127),
         "You enter incorrect TCP/IP configuration. Please try again.", "Error", 1, 1, AddressKind::Gateway, 0},
        {Typed(192, 168, 1, 10), mask24, Typed(192, 168, 1, 1), nullptr, nullptr, 1, 1, std::nullopt, -1},
        {Typed(192, 168, 1, 10), mask24, kBlank, nullptr, nullptr, 1, 1, std::nullopt, -1},
    };
    for (const ConfigurationCase& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "accepted");
        StaticConfiguration configuration{};
        CheckFailure failure{};
        const int accepted = CheckStaticConfiguration(c.ip, c.netmask, c.gateway, configuration, failure);
        // The flags are compared before the branch because refusals set them too: a netmask
        // refused for its digits still leaves ipPassed at 1.
        EXPECT_EQ(configuration.ipPassed, c.ipPassed);
        EXPECT_EQ(configuration.netmaskPassed, c.netmaskPassed);
        if (c.message == nullptr) {
            EXPECT_EQ(accepted, 1);
            continue;
        }
        ASSERT_EQ(accepted, 0);
        EXPECT_STREQ(failure.message, c.message);
        EXPECT_STREQ(failure.caption, c.caption);
        EXPECT_EQ(failure.field, c.field);
        EXPECT_EQ(failure.part, c.part);
    }
}

TEST(AddressChecksTest, AcceptedTextsAreDottedAndABlankGatewayIsEmpty)
{
    StaticConfiguration configuration{};
    CheckFailure failure{};
    ASSERT_EQ(CheckStaticConfiguration(Typed(10, 1, 2, 3), Typed(255, 0, 0, 0), Typed(10, 255, 255, 254), configuration,
                                       failure),
              1);
    EXPECT_STREQ(configuration.ipText, "10.1.2.3");
    EXPECT_STREQ(configuration.netmaskText, "255.0.0.0");
    EXPECT_STREQ(configuration.gatewayText, "10.255.255.254");

    ASSERT_EQ(CheckStaticConfiguration(Typed(192, 168, 1, 10), Typed(255, 255, 255, 0), kBlank, configuration, failure),
              1);
    EXPECT_STREQ(configuration.gatewayText, "");
}

} // namespace
