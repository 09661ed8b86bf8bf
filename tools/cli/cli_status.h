#pragma once

#include <string>

// The companion's exit status, and the two ways a command ends badly.
constexpr int kSuccess = 0;
constexpr int kFailure = 1; // the device or the system refused, or nothing answered
constexpr int kUsage = 2;   // the command line was wrong

// "lumora-cli: REASON" and a pointer to --help on standard error; kUsage.
// The reason may quote the command line, so it is shown as PrintableText.
int Usage(const std::string& reason);
// MESSAGE on standard error; kFailure.
int Fail(const std::string& message);
