#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/program_launcher.h"

// A launcher that opens the default-browser module when a browser is first
// asked for, from the first of `candidates` that exists. While the module
// cannot be opened there is no default browser (the reason goes to standard
// error), and the system's URL opener, which needs no module, is the way left.
std::unique_ptr<ProgramLauncher> LoadableProgramLauncher(std::vector<std::string> candidates);
