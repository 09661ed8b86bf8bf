#pragma once

#include <cstdio>

// The companion's help: the whole of it for `lumora-cli --help`, and one
// command's part for `lumora-cli COMMAND --help`.
void PrintHelp(FILE* out);
// `command` is a command's name ("volumes") or a drives command ("drives
// connect"); "drives" alone gives every drives command. False when unknown.
bool PrintCommandHelp(FILE* out, const char* command);
