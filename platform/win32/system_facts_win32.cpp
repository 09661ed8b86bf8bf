#include "platform/system_facts.h"

#include <windows.h>

#include "platform/win32/token_elevation.h"
#include "platform/win32/wide_text.h"

namespace {

class Win32SystemFacts final : public SystemFacts {
public:
    // The plain version record (148 bytes): what Windows reports here depends
    // on the versions the program's manifest declares it was made for.
    int WindowsVersion(WindowsVersionNumbers& version) override
    {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        static_assert(sizeof(OSVERSIONINFOA) == 148, "the plain version record");
        if (!GetVersionExA(&info)) return 0;
        version.platformId = info.dwPlatformId;
        version.major = info.dwMajorVersion;
        version.minor = info.dwMinorVersion;
        version.build = info.dwBuildNumber;
        return 1;
    }

    // Asked in UTF-16 so that a name outside the ANSI code page arrives whole.
    int LogonName(char* name, size_t size) override
    {
        if (size == 0) return 0;
        name[0] = '\0';
        wchar_t wide[257] = {}; // the longest user name and its NUL
        auto length = static_cast<DWORD>(sizeof wide / sizeof wide[0]);
        if (!GetUserNameW(wide, &length)) return 0;
        return WideToUtf8(wide, name, size);
    }

    // Only where the elevated run has a logon session of its own, apart from
    // the user's Explorer.
    int IsElevated() override
    {
        if (RunsUnderWine()) return 0;
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
        const int elevated = IsFullHalfOfSplitToken(token);
        CloseHandle(token);
        return elevated;
    }
};

} // namespace

SystemFacts& SystemFactsOfThisSystem()
{
    static Win32SystemFacts facts;
    return facts;
}
