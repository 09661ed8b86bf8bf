#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/program_launcher.h"

// How the launcher starts a program: `application` is the program's full
// path, never left for Windows to find in `commandLine`. 1 when it was
// started.
using ProgramStart = std::function<int(const std::wstring& application, const std::wstring& commandLine)>;

// The command line the user's program for a scheme's addresses ("http",
// "https") runs, as the shell's associations record it ("%1" for the
// address, usually); empty when there is none.
using SchemeCommand = std::function<std::wstring(const std::wstring& scheme)>;

// The system's start (CreateProcess, no shell) and the shell's association
// for a scheme (the per-user choice where Windows keeps one).
int StartProgram(const std::wstring& application, const std::wstring& commandLine);
std::wstring AssociatedCommand(const std::wstring& scheme);

// The browser the user chose for the address's scheme, else the one the
// machine's registry records, and the shell's opener, started through
// `start`; the system's launcher uses the two functions above.
std::unique_ptr<ProgramLauncher> RegistryProgramLauncher(ProgramStart start, SchemeCommand associated);
