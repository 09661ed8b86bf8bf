#include "tools/cli/password_input.h"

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
