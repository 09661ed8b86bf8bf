#pragma once

#include <string>
#include <vector>

// `lumora-cli drives ...`: the network drive letters. Exit status as for
// the other commands.
int RunDriveCommand(const std::vector<std::string>& arguments);

extern const char* const kDrivesHelp;
