#pragma once

#include <cstddef>

// Bounded copies into fixed-size text fields. Every copy ends with a NUL
// inside the field, whatever the source holds.

// Copies at most size - 1 characters of the NUL-terminated `source` and fills
// the rest of the field with zero bytes.
void CopyTextField(char* field, size_t size, const char* source);

template <size_t N>
void CopyTextField(char (&field)[N], const char* source)
{
    CopyTextField(field, N, source);
}

// Copies the text in the first `length` bytes of `source` (it ends at the
// first zero byte, if one comes first), cut to fit the field.
void CopyBytesAsText(char* field, size_t size, const char* source, size_t length);

// The longest prefix of `text` (of `length` bytes) that is at most `limit`
// bytes long and does not end inside a UTF-8 sequence.
size_t Utf8PrefixLength(const char* text, size_t length, size_t limit);
