#include "protocol/bounded_text.h"

#include <cstring>

void CopyTextField(char* field, size_t size, const char* source)
{
    if (size == 0) return;
    CopyBytesAsText(field, size, source, std::strlen(source));
}

void CopyBytesAsText(char* field, size_t size, const char* source, size_t length)
{
    if (size == 0) return;
    const void* zero = std::memchr(source, 0, length);
    if (zero != nullptr) length = static_cast<size_t>(static_cast<const char*>(zero) - source);
    if (length > size - 1) length = size - 1;
    std::memcpy(field, source, length);
    std::memset(field + length, 0, size - length);
}

size_t Utf8PrefixLength(const char* text, size_t length, size_t limit)
{
    if (length <= limit) return length;
    // Step back over the continuation bytes of the character the cut falls in;
    // a sequence has at most three of them, so text that is not UTF-8 is cut
    // near the limit all the same.
    size_t cut = limit;
    while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ? limit : cut;
}
