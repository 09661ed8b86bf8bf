#pragma once

#include <windows.h>

#include <string>

// Where a password is read from, by what standard input is.
enum class PasswordSource {
    kConsole,      // a prompt on the console, the typing not echoed
    kTerminalPipe, // a terminal emulator's pipe, whose echo cannot be turned off from here: no prompt
    kStream,       // a pipe or file given on purpose: its first line
};

// What a handle is, as far as that choice goes.
struct InputKind {
    bool console = false;
    DWORD fileType = FILE_TYPE_UNKNOWN;
    std::wstring pipeName; // a pipe's name, "\name" without "\\.\pipe"
};

InputKind InputKindOf(HANDLE input);
PasswordSource PasswordSourceFor(const InputKind& input);
