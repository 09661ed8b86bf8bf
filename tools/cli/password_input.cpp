#include "tools/cli/password_input.h"

#include <cstdio>

namespace {

class StandardPasswordInput final : public PasswordInput {
public:
    PasswordRead Read(const char* prompt, char* password, size_t size) override
    {
        return ReadPassword(prompt, password, size);
    }
};

} // namespace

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
    // A closed standard input fails its read rather than ending: nothing
    // was given either way, which is not an empty line.
    if (!sawAny && (std::feof(from) != 0 || std::ferror(from) != 0)) return PasswordRead::kMissing;
    return tooLong ? PasswordRead::kTooLong : PasswordRead::kRead;
}

PasswordInput& SystemPasswordInput()
{
    static StandardPasswordInput input;
    return input;
}
