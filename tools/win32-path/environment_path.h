// The PATH value of the machine's or the user's environment in the
// registry, read and written whole: no length limit, its type kept.
#pragma once

#include <windows.h>

#include <string>

enum class PathScope { AllUsers, CurrentUser };

struct PathValue {
    bool exists = false;
    DWORD type = REG_EXPAND_SZ;
    std::wstring text;
};

// False when the environment key cannot be read; a missing value is no
// failure (exists stays false).
bool ReadPathValue(PathScope scope, PathValue& value, LONG& error);

// Writes the text with the value's type, or deletes the value when asked.
bool WritePathValue(PathScope scope, const PathValue& value, LONG& error);
bool DeletePathValue(PathScope scope, LONG& error);

// Tells running programs (Explorer first) that the environment changed, so
// that new command prompts see the new PATH.
void AnnounceEnvironmentChange();
