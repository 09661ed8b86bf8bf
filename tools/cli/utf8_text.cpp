#include "tools/cli/utf8_text.h"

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
