#include "tools/cli/utf8_text.h"

#include <cstdint>

namespace {

struct CodeRange {
    uint32_t first;
    uint32_t last;
};

// East Asian Wide and Fullwidth, in broad blocks.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// Combining marks, which share the column of the character before them.
constexpr CodeRange kCombining[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool InRanges(uint32_t code, const CodeRange* ranges, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (code >= ranges[i].first && code <= ranges[i].last) return true;
    }
    return false;
}

size_t CharacterWidth(uint32_t code)
{
    if (InRanges(code, kCombining, sizeof kCombining / sizeof kCombining[0])) return 0;
    return InRanges(code, kWide, sizeof kWide / sizeof kWide[0]) ? 2 : 1;
}

} // namespace

size_t DisplayWidth(const std::string& text)
{
    size_t width = 0;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length && at + i < text.size(); ++i) {
            code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        width += CharacterWidth(code);
        at += length;
    }
    return width;
}

bool IsValidUtf8(const char* text)
{
    return ValidUtf8(text) == text;
}

size_t ControlCharacterLength(const std::string& text, size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    // U+0080 to U+009F: terminals take some of them for escape sequences.
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

std::string PrintableText(const char* text)
{
    const std::string valid = ValidUtf8(text);
    std::string shown;
    for (size_t at = 0; at < valid.size();) {
        const size_t control = ControlCharacterLength(valid, at);
        if (control > 0) {
            shown.push_back('?');
            at += control;
        } else {
            shown.push_back(valid[at++]);
        }
    }
    return shown;
}
