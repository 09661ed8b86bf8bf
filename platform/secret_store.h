#pragma once

#include <cstddef>

// Secrets of the program (the default administrator password), held by the
// desktop's keyring, never in a file of ours. Every call is bounded in time:
// a locked keyring may wait on its unlock prompt.
enum class SecretStatus { Found, Absent, Failed };

struct SecretOutcome {
    SecretStatus status;
    char reason[256]; // for Failed: why, for the user
};

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual SecretOutcome Lookup(const char* name, char* secret, size_t size) = 0;
    // Found on success.
    virtual SecretOutcome Store(const char* name, const char* secret) = 0;
    // Found when one was cleared, Absent when there was none.
    virtual SecretOutcome Clear(const char* name) = 0;
};

SecretStore& SystemSecretStore();
