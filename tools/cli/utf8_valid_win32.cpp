#include "tools/cli/utf8_text.h"

#include <windows.h>

// Windows replaces each invalid sequence by U+FFFD when it converts without
// MB_ERR_INVALID_CHARS; the way back gives valid UTF-8.
std::string ValidUtf8(const char* text)
{
    const int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (units <= 1) return {};
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], units);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string valid(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &valid[0], bytes, nullptr, nullptr);
    valid.resize(static_cast<size_t>(bytes) - 1);
    return valid;
}
