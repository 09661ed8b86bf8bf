#pragma once

// The border between the program and the default-browser module: finding
// the desktop's browser takes GIO, which only opening a web interface
// needs. The module is built with the program from the same headers, so the
// border is the launcher's interface itself.

class ProgramLauncher;

extern "C" {
// The module's one launcher, which lives as long as the process.
using LumoraBrowserFunction = ProgramLauncher* (*)();
}

constexpr const char* kBrowserEntryPoint = "lumora_browser_v1";
constexpr const char* kBrowserModuleName = "lumora-browser.so";
