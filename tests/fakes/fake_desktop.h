#pragma once

#include <map>
#include <string>

#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"

// The system facts as a test sets them: no Windows version and no
// elevation unless given.
class FakeSystemFacts final : public SystemFacts {
public:
    bool hasWindowsVersion = false;
    WindowsVersionNumbers version{};
    std::string logonName = "tester";
    bool elevated = false;

    int WindowsVersion(WindowsVersionNumbers& numbers) override;
    int LogonName(char* name, size_t size) override;
    int IsElevated() override;
};

// Settings and secrets held in memory.
class MemorySettings final : public SettingsStore {
public:
    std::map<std::string, std::string> values;
    int ReadText(const char* key, char* value, size_t size) override;
    int WriteText(const char* key, const char* value, char* reason, size_t reasonSize) override;
};

class MemorySecrets final : public SecretStore {
public:
    std::map<std::string, std::string> secrets;
    bool reachable = true;
    SecretOutcome Lookup(const char* name, char* secret, size_t size) override;
    SecretOutcome Store(const char* name, const char* secret) override;
    SecretOutcome Clear(const char* name) override;
};
