#pragma once

#include <cstddef>
#include <string>

// Texts from devices and from the command line arrive as bytes. Before they
// are shown or written as JSON they are made valid UTF-8: each byte that
// does not belong to a whole, valid character becomes U+FFFD.
std::string ValidUtf8(const char* text);
bool IsValidUtf8(const char* text);

// The length in bytes of the control character (C0, DEL or C1) that starts
// at `at` in the valid UTF-8 `text`, or 0 when none starts there.
size_t ControlCharacterLength(const std::string& text, size_t at);

// `text` for a terminal: valid UTF-8, each control character shown as '?',
// as the protocol trace shows device answers.
std::string PrintableText(const char* text);

// The columns the valid UTF-8 `text` takes on a terminal: two for each wide
// character (CJK ideographs, kana, Hangul, fullwidth forms, emoji), none for
// a combining mark, one for any other.
size_t DisplayWidth(const std::string& text);
