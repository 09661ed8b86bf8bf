#pragma once

#include <string>
#include <vector>

#include "tools/cli/cli_services.h"

// `lumora-cli admin-password set | forget`: the default administrator
// password in the desktop's keyring, never in a file or on a command line.
int RunAdminPasswordCommand(const std::vector<std::string>& words, const CliServices& services);
