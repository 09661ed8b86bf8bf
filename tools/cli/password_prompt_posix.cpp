#include "tools/cli/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

PasswordRead ReadPassword(const char* prompt, char* password, size_t size)
{
    // Read a byte at a time: a buffer of the stream would keep the line
    // after the password is wiped.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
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
