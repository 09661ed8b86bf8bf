#include "tools/cli/password_input.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// One line typed at the console, read as UTF-16 so that any character
// arrives whole, then kept as UTF-8 like every other text of ours.
PasswordRead ReadConsoleLine(HANDLE input, char* password, size_t size)
{
    std::wstring line;
    // Room enough that the line is never moved, leaving a copy behind.
    line.reserve(1024);
    bool sawAny = false;
    for (;;) {
        wchar_t c = 0;
        DWORD read = 0;
        if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0) break;
        sawAny = true;
        if (c == L'\n') break;
        if (c != L'\r') line.push_back(c);
    }
    if (size > 0) password[0] = '\0';
    if (!sawAny) return PasswordRead::kMissing;
    std::string utf8(line.size() * 3 + 1, '\0');
    const int bytes = line.empty() ? 0
                                   : WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                         &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
    SecureZeroMemory(&line[0], line.size() * sizeof(wchar_t));
    size_t kept = bytes > 0 ? static_cast<size_t>(bytes) : 0;
    const bool tooLong = kept + 1 > size;
    if (tooLong) {
        kept = size > 0 ? size - 1 : 0;
        while (kept > 0 && (static_cast<unsigned char>(utf8[kept]) & 0xC0) == 0x80) --kept;
    }
    if (size > 0) {
        std::memcpy(password, utf8.data(), kept);
        password[kept] = '\0';
    }
    SecureZeroMemory(&utf8[0], utf8.size());
    return tooLong ? PasswordRead::kTooLong : PasswordRead::kRead;
}

} // namespace

PasswordRead ReadPassword(const char* prompt, char* password, size_t size)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &saved)) {
        // A byte at a time: a buffer of the stream would keep the line.
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        return ReadPasswordLine(stdin, password, size);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool canHide = SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    const PasswordRead read = ReadConsoleLine(input, password, size);
    if (canHide) SetConsoleMode(input, saved);
    std::fputc('\n', stderr);
    return read;
}
