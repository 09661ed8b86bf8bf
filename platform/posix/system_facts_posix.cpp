#include "platform/system_facts.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace {

class PosixSystemFacts final : public SystemFacts {
public:
    int WindowsVersion(WindowsVersionNumbers&) override { return 0; }

    int LogonName(char* name, size_t size) override
    {
        if (size == 0) return 0;
        name[0] = '\0';
        passwd entry{};
        passwd* found = nullptr;
        char buffer[1024];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return 0;
        const int n = std::snprintf(name, size, "%s", found->pw_name);
        return n > 0 && static_cast<size_t>(n) < size ? 1 : 0;
    }

    // Root here maps into its own mounts like any user; there is no second
    // session of the same user to miss them.
    int IsElevated() override { return 0; }
};

} // namespace

SystemFacts& SystemFactsOfThisSystem()
{
    static PosixSystemFacts facts;
    return facts;
}
