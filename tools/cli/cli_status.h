#pragma once

#include <string>

#include "platform/translations.h"

// The companion's exit status: what scripts can tell apart.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;        // any other failure: the system refused, an order was not taken, …
constexpr int kUsage = 2;          // the command line was wrong
constexpr int kNoAnswer = 3;       // no device answered at the address, or it fell silent before answering
constexpr int kRefused = 4;        // the device answered the login and refused it
constexpr int kNoWebInterface = 5; // open: the device answers, but its web server does not

// "lumora-cli: REASON" and a pointer to --help on standard error; kUsage.
// The reason, in the user's language already, may quote the command line,
// so it is shown as PrintableText.
int Usage(const std::string& reason);
// MESSAGE on standard error, in the user's language; `status`.
int Fail(const std::string& message, int status = kFailure);
// "lumora-cli: write error", with the system's reason when there is one, on
// standard error: what the command wrote did not reach its output. `status`,
// or kFailure for a command that had succeeded.
int WriteFailed(int status, const char* reason);

constexpr const char* kNoAnswerText = CatalogText("The device did not answer.");
