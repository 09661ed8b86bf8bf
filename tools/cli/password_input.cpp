#include "tools/cli/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

// One line, without its "\r\n" or "\n"; characters past a '\r' are dropped.
PasswordRead ReadPasswordLine(FILE* from, char* text, size_t size)
{
    size_t kept = 0;
    bool sawAny = false;
    bool tooLong = false;
    bool ended = false;
    for (int c = std::fgetc(from); c != EOF && c != '\n'; c = std::fgetc(from)) {
        sawAny = true;
        if (c == '\r') ended = true;
        if (ended) continue;
        if (kept + 1 < size) {
            text[kept++] = static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    if (size > 0) text[kept] = '\0';
    if (!sawAny && std::feof(from)) return PasswordRead::kMissing;
    return tooLong ? PasswordRead::kTooLong : PasswordRead::kRead;
}

PasswordRead ReadPassword(const char* prompt, char* password, size_t size)
{
    if (!isatty(STDIN_FILENO)) return ReadPasswordLine(stdin, password, size);

    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const PasswordRead read = ReadPasswordLine(stdin, password, size);
    if (canHide) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return read;
}
