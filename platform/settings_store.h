#pragma once

#include <cstddef>

// The program's few settings: texts by key, kept per user. A missing key, or
// a store that cannot be read, leaves the caller's default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // 1 with the value (cut to fit, never inside a UTF-8 character), or 0.
    virtual int ReadText(const char* key, char* value, size_t size) = 0;
    // 1 when written; 0 with a reason for the user.
    virtual int WriteText(const char* key, const char* value, char* reason, size_t reasonSize) = 0;
};

SettingsStore& SystemSettingsStore();
