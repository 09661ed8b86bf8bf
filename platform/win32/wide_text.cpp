#include "platform/win32/wide_text.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

std::string Utf8Of(const wchar_t* wide)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], bytes, nullptr, nullptr);
    text.resize(static_cast<size_t>(bytes) - 1);
    return text;
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

bool Utf8ToWide(const char* text, std::wstring& wide)
{
    wide.clear();
    if (text[0] == '\0') return true;
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (units <= 0) return false;
    wide.assign(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &wide[0], units);
    wide.resize(static_cast<size_t>(units) - 1);
    return true;
}

int WideToUtf8(const wchar_t* wide, char* text, size_t size)
{
    if (size == 0) return 0;
    text[0] = '\0';
    const std::string utf8 = Utf8Of(wide);
    if (utf8.empty() && wide[0] != L'\0') return 0;
    if (utf8.size() >= size) return 0;
    std::memcpy(text, utf8.c_str(), utf8.size() + 1);
    return 1;
}

int WideToUtf8Cut(const wchar_t* wide, char* text, size_t size)
{
    if (size == 0) return 0;
    text[0] = '\0';
    const std::string utf8 = Utf8Of(wide);
    if (utf8.empty() && wide[0] != L'\0') return 0;
    size_t length = utf8.size() < size ? utf8.size() : size - 1;
    while (length > 0 && length < utf8.size() && IsContinuationByte(utf8[length])) --length;
    std::memcpy(text, utf8.data(), length);
    text[length] = '\0';
    return 1;
}

void SystemErrorText(unsigned long error, char* text, size_t size)
{
    if (size == 0) return;
    wchar_t message[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        message, static_cast<DWORD>(sizeof message / sizeof message[0]), nullptr);
    DWORD end = length;
    while (end > 0 && (message[end - 1] == L'\r' || message[end - 1] == L'\n' || message[end - 1] == L' ')) --end;
    message[end] = L'\0';
    if (end == 0 || WideToUtf8Cut(message, text, size) == 0) {
        std::snprintf(text, size, "Windows error %lu", error);
    }
}

std::wstring WideText(const std::string& text)
{
    std::wstring wide;
    if (!Utf8ToWide(text.c_str(), wide)) wide.clear();
    return wide;
}

std::string Utf8Text(const std::wstring& wide)
{
    std::string text(wide.size() * 3 + 1, '\0');
    if (!WideToUtf8(wide.c_str(), &text[0], text.size())) return {};
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}
