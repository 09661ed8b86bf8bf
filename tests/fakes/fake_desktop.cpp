#include "tests/fakes/fake_desktop.h"

#include <cstdio>

int FakeSystemFacts::WindowsVersion(WindowsVersionNumbers& numbers)
{
    if (!hasWindowsVersion) return 0;
    numbers = version;
    return 1;
}

int FakeSystemFacts::LogonName(char* name, size_t size)
{
    if (logonName.empty() || size == 0) return 0;
    std::snprintf(name, size, "%s", logonName.c_str());
    return 1;
}

int FakeSystemFacts::IsElevated()
{
    return elevated ? 1 : 0;
}

int MemorySettings::ReadText(const char* key, char* value, size_t size)
{
    const auto found = values.find(key);
    if (found == values.end() || size == 0) return 0;
    std::snprintf(value, size, "%s", found->second.c_str());
    return 1;
}

int MemorySettings::WriteText(const char* key, const char* value, char*, size_t)
{
    values[key] = value;
    return 1;
}

namespace {

SecretOutcome Outcome(SecretStatus status)
{
    SecretOutcome outcome{status, {}};
    if (status == SecretStatus::Failed) std::snprintf(outcome.reason, sizeof outcome.reason, "no keyring");
    return outcome;
}

} // namespace

SecretOutcome MemorySecrets::Lookup(const char* name, char* secret, size_t size)
{
    if (!reachable) return Outcome(SecretStatus::Failed);
    const auto found = secrets.find(name);
    if (found == secrets.end()) return Outcome(SecretStatus::Absent);
    std::snprintf(secret, size, "%s", found->second.c_str());
    return Outcome(SecretStatus::Found);
}

SecretOutcome MemorySecrets::Store(const char* name, const char* secret)
{
    if (!reachable) return Outcome(SecretStatus::Failed);
    secrets[name] = secret;
    return Outcome(SecretStatus::Found);
}

SecretOutcome MemorySecrets::Clear(const char* name)
{
    if (!reachable) return Outcome(SecretStatus::Failed);
    return Outcome(secrets.erase(name) > 0 ? SecretStatus::Found : SecretStatus::Absent);
}
