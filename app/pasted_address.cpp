/*
 * Trims white space from both ends, then moves one index through the four parts, each shifted in
 * below those before it. The caller's address is written only when all four have been read.
 */
#include "app/pasted_address.h"

namespace {

constexpr size_t kPartDigits = 3;
constexpr uint32_t kPartMaximum = 255;

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the part at `at` and the dot after it (none after the last part).
bool ReadPart(const std::string& text, size_t& at, size_t end, bool last, uint32_t& value)
{
    const size_t start = at;
    value = 0;
    // Stopping after three digits keeps the value at 999 or less, and a fourth digit then fails as
    // neither dot nor end.
    while (at < end && IsDigit(text[at]) && at - start < kPartDigits) {
        value = value * 10 + static_cast<uint32_t>(text[at] - '0');
        ++at;
    }
    if (at == start || value > kPartMaximum) return false;
    if (last) return at == end;
    if (at == end || text[at] != '.') return false;
    ++at;
    return true;
}

} // namespace

bool ReadPastedAddress(const std::string& text, uint32_t& address)
{
    size_t at = 0;
    size_t end = text.size();
    while (at < end && IsWhiteSpace(text[at])) ++at;
    while (end > at && IsWhiteSpace(text[end - 1])) --end;
    uint32_t read = 0;
    for (int part = 0; part < 4; ++part) {
        uint32_t value = 0;
        if (!ReadPart(text, at, end, part == 3, value)) return false;
        read = read << 8 | value;
    }
    address = read;
    return true;
}
