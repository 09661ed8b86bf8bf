#pragma once

// The program's own command line, read before anything opens: a plain start
// runs the window; --help and --version print and end the process; the
// toolkit's options (-platform, -style, -display, ...) pass to the window.
enum class StartChoice { RunWindow, Exit };

// Reads argv. Returns RunWindow, or Exit with the status to end with
// (0 after --help or --version, 2 after wrong usage, with the usage on
// standard error).
StartChoice ReadCommandLine(int argc, char** argv, int& exitStatus);
