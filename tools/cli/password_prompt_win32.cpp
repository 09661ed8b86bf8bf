#include "tools/cli/password_input.h"

#include <windows.h>

#include <cstdio>

PasswordRead ReadPassword(const char* prompt, char* password, size_t size)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &saved)) {
        return ReadPasswordLine(stdin, password, size);
    }
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool canHide = SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    const PasswordRead read = ReadPasswordLine(stdin, password, size);
    if (canHide) SetConsoleMode(input, saved);
    std::fputc('\n', stderr);
    return read;
}
