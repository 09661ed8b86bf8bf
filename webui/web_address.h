#pragma once

#include <cstddef>

#include "protocol/selection_context.h"

class ProgramLauncher;

// The address the device's web interface is opened at: "https://" or
// "http://" and the IP text, no port, no path.
constexpr size_t kWebAddressSize = sizeof "https://" + kShareHostSize;

// https when the device's ssl answer has a "1" anywhere in it.
bool UsesHttps(const char* ssl);

// Writes the address into `url`: 1, or 0 (and an empty text) when it does
// not fit.
int FormatWebAddress(const char* ssl, const char* ipText, char* url, size_t size);

// The default browser with `url`; when there is none, or it cannot be
// started, the system's URL opener with the same URL. 1 when either started.
int StartBrowserAt(ProgramLauncher& launcher, const char* url);
