/*
 * Checks that text becomes an IPv4 address by the classic inet_addr rules, where one to four parts
 * may be decimal, octal or hexadecimal. Valid results go back through the formatter, so a row
 * compares readable dotted text instead of a number in network order.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/address_text.h"

namespace {

struct ParseCase {
    const char* text;
    bool valid;
    const char* address; // dotted, when valid
};

std::string Dotted(uint32_t networkOrder)
{
    uint8_t bytes[4];
    AddressBytes(networkOrder, bytes);
    char text[kAddressTextSize];
    FormatAddressText(bytes, text);
    return text;
}

// The last part fills all remaining bytes: in 10.1 the 1 covers three bytes, so 16777216 (2^24) is
// one too many there, as 65536 is after two parts.
TEST(AddressTextTest, ClassicFormsParseAndOthersFail)
{
    const ParseCase cases[] = {
        {"192.168.0.32", true, "192.168.0.32"},
        {"", true, "0.0.0.0"},
        {"10.1", true, "10.0.0.1"},
        {"10.1.2", true, "10.1.0.2"},
        {"0x7f.1", true, "127.0.0.1"},
        {"0X7F.0.0.1", true, "127.0.0.1"},
        {"012.0.0.1", true, "10.0.0.1"},
        {"09.0.0.1", true, "9.0.0.1"}, // 8 and 9 are taken in octal parts
        {"3232235552", true, "192.168.0.32"},
        {"1.2.3.4  \t\r\n", true, "1.2.3.4"},
        {"1..3.4", true, "1.0.3.4"}, // an empty part counts as 0
        {"255.255.255.255", true, "255.255.255.255"},
        {"1.2.3.4 x", false, nullptr},
        {"1.2.3.4.5", false, nullptr},
        {"256.1.1.1", false, nullptr},
        {"1.2.3.256", false, nullptr},
        {"1.16777216", false, nullptr},
        {"1.2.65536", false, nullptr},
        {"1.2.3.4a", false, nullptr},
        {"abc", false, nullptr},
        {"-1.2.3.4", false, nullptr},
    };
    for (const ParseCase& c : cases) {
        uint32_t address = 0xDEADBEEF;
        EXPECT_EQ(ParseIpv4Text(c.text, &address), c.valid ? 1 : 0) << '"' << c.text << '"';
        if (c.valid) {
            EXPECT_EQ(Dotted(address), c.address) << '"' << c.text << '"';
            EXPECT_EQ(InetAddr(c.text), address);
        } else {
            EXPECT_EQ(address, 0xDEADBEEFu) << "nothing is stored for \"" << c.text << '"';
            EXPECT_EQ(InetAddr(c.text), 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(ParseIpv4Text("10.0.0.1", nullptr), 1);
}

} // namespace
