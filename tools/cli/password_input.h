#pragma once

#include <cstddef>
#include <cstdio>

enum class PasswordRead {
    kRead,     // the whole line is in the buffer
    kMissing,  // nothing could be read: the input ended, was closed or failed
    kTooLong,  // the line has more than size - 1 characters; its start is in the buffer
    kNoPrompt, // standard input is a terminal that would show the typing: nothing was read, and why was said
};

// Reads a password: from standard input when it is not a terminal (one line),
// else at a prompt on the terminal with echo off, or not at all where echo
// cannot be turned off. Never from the command line.
// At most size - 1 characters are kept, and the caller learns of the rest.
PasswordRead ReadPassword(const char* prompt, char* password, size_t size);

// The same from `from`, a line of its own; no prompt.
PasswordRead ReadPasswordLine(FILE* from, char* password, size_t size);

// Where the commands' passwords come from: ReadPassword in the program.
class PasswordInput {
public:
    virtual ~PasswordInput() = default;
    virtual PasswordRead Read(const char* prompt, char* password, size_t size) = 0;
};

PasswordInput& SystemPasswordInput();
