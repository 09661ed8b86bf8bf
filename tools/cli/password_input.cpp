#include "tools/cli/password_input.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool ReadLine(FILE* from, char* text, size_t size)
{
    char line[256];
    if (std::fgets(line, sizeof line, from) == nullptr) return false;
    line[std::strcspn(line, "\r\n")] = '\0';
    std::snprintf(text, size, "%s", line);
    std::memset(line, 0, sizeof line);
    return true;
}

} // namespace

bool ReadPassword(const char* prompt, char* password, size_t size)
{
    if (!isatty(STDIN_FILENO)) return ReadLine(stdin, password, size);

    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool canHide = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    const bool read = ReadLine(stdin, password, size);
    if (canHide) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
    return read;
}
