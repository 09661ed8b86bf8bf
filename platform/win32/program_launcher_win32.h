#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/program_launcher.h"

// How the launcher starts a program: `application` is the program's full
// path, or empty when Windows is to find the first word of `commandLine`
// as it runs commands. 1 when it was started.
using ProgramStart = std::function<int(const std::wstring& application, const std::wstring& commandLine)>;

// The browser the registry records, and the shell's opener, started through
// `start`; the system's launcher starts them with CreateProcess.
std::unique_ptr<ProgramLauncher> RegistryProgramLauncher(ProgramStart start);
