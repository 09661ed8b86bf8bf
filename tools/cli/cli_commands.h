#pragma once

// The command-line companion: the device protocol for administrators and
// scripts. Exit status 0 on success, 1 on failure, 2 on wrong usage.
int RunCli(int argc, char** argv);
