#pragma once

#include "platform/system_facts.h"

// The name of a Windows version, as the callers test it by substring ("98",
// "ME", "NT", "Vista"). "unknown Windows version" for numbers it does not
// name, and where the system has no Windows version at all.
const char* WindowsVersionName(const WindowsVersionNumbers& version);
const char* GetWindowsVersionName(SystemFacts& facts);
