#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/pasted_address.h"

namespace {

TEST(PastedAddressTest, OnlyAWholeDottedAddressFillsTheField)
{
    const struct {
        std::string text;
        bool whole;
        uint32_t address; // when whole
    } cases[] = {
        {"10.77.2.40", true, 0x0A4D0228},
        {" 10.77.2.40\n", true, 0x0A4D0228},
        {"\t10.77.2.40 \r\n", true, 0x0A4D0228},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFF},
        // Leading zeros read as typed into the field: decimal, not octal.
        {"010.077.002.040", true, 0x0A4D0228},
        {"10.77.2", false, 0},
        {"10.77.2.40.5", false, 0},
        {"10.77.2.40.", false, 0},
        {".10.77.2.40", false, 0},
        {"256.1.1.1", false, 0},
        {"1.1.1.256", false, 0},
        {"1000.1.1.1", false, 0},
        {"0010.1.1.1", false, 0},
        {"a.b.c.d", false, 0},
        {"10..2.40", false, 0},
        {"10.77.2.4x", false, 0},
        {"10.77 .2.40", false, 0},
        {"10.77.2.40 5", false, 0},
        {"0x0a.77.2.40", false, 0},
        {"-1.77.2.40", false, 0},
        {"1077240", false, 0},
        {"12", false, 0},
        {"", false, 0},
        {" \n", false, 0},
        {std::string("10.77.2.40\0", 11), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        uint32_t address = 0x01020304;
        EXPECT_EQ(ReadPastedAddress(c.text, address), c.whole);
        EXPECT_EQ(address, c.whole ? c.address : 0x01020304u) << "untouched unless whole";
    }
}

} // namespace
