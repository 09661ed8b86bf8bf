#pragma once

#include <cstddef>
#include <string>

// The program keeps its texts in UTF-8; Windows takes and gives UTF-16.

// The UTF-16 form of `text`; false when `text` is not UTF-8.
bool Utf8ToWide(const char* text, std::wstring& wide);
// `wide` as UTF-8 in `text`: 1 when it fits whole, else 0 with `text` empty.
int WideToUtf8(const wchar_t* wide, char* text, size_t size);
// `wide` as UTF-8 in `text`, cut to fit but never inside a character: 1, or 0
// when it cannot be converted.
int WideToUtf8Cut(const wchar_t* wide, char* text, size_t size);
// The same, for a caller that shows what it gets: empty when `text` is not
// UTF-8; a lone surrogate of `wide` comes out as U+FFFD, as the system
// converts it.
std::wstring WideText(const std::string& text);
std::string Utf8Text(const std::wstring& wide);
// The system's text for a Windows error code, in UTF-8, without its line end.
void SystemErrorText(unsigned long error, char* text, size_t size);
