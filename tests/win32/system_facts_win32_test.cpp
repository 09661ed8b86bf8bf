#include "platform/system_facts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/windows_version_name.h"
#include "platform/win32/token_elevation.h"
#include "platform/win32/wide_text.h"

namespace {

// This test program declares no Windows version in a manifest, so Windows
// (and wine) reports at most 6.2 to it however new it is: an NT 6 version.
TEST(Win32SystemFactsTest, TheVersionQueryAnswersWithTheNtNumbersThatNameVista)
{
    WindowsVersionNumbers version{};
    ASSERT_EQ(SystemFactsOfThisSystem().WindowsVersion(version), 1);
    EXPECT_EQ(version.platformId, static_cast<uint32_t>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(version.major, 6u);
    EXPECT_LE(version.minor, 2u);
    EXPECT_GE(version.build & 0xFFFF, 6000u);
    EXPECT_STREQ(GetWindowsVersionName(SystemFactsOfThisSystem()), "Vista");
}

TEST(Win32SystemFactsTest, TheLogonNameIsTheUsersNameWholeOrNothing)
{
    const wchar_t* expected = _wgetenv(L"USERNAME");
    ASSERT_NE(expected, nullptr);
    char expectedText[257] = {};
    ASSERT_EQ(WideToUtf8(expected, expectedText, sizeof expectedText), 1);
    char name[257] = {};
    ASSERT_EQ(SystemFactsOfThisSystem().LogonName(name, sizeof name), 1);
    EXPECT_STREQ(name, expectedText);

    const size_t length = std::strlen(expectedText);
    char small[257] = "stale";
    EXPECT_EQ(SystemFactsOfThisSystem().LogonName(small, length), 0);
    EXPECT_STREQ(small, "");
}

// The exit status of the probe started with `token`: what the fact says in
// a process of that token; ~0 when it could not be started.
DWORD ElevationInAProcessOf(HANDLE token)
{
    std::wstring command = std::wstring(L"\"") + LUMORA_ELEVATION_PROBE_EXE + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessAsUserW(token, nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
        return ~0u;
    }
    DWORD status = ~0u;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process.hProcess, &status)) {
        TerminateProcess(process.hProcess, ~0u);
        status = ~0u;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

HANDLE PrimaryTokenOf(HANDLE token)
{
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(token, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
        return nullptr;
    }
    return primary;
}

TOKEN_ELEVATION_TYPE ElevationTypeOf(HANDLE token)
{
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD length = 0;
    GetTokenInformation(token, TokenElevationType, &type, sizeof type, &length);
    return type;
}

// wine gives every process an administrator's full token, as "Run as
// administrator" does on Windows, with the user's limited half linked to
// it: a process started with the full half is elevated, one started with
// the limited half is not. wine itself keeps one logon session, so the fact
// tells the window nothing to warn of there.
TEST(Win32SystemFactsTest, OnlyTheFullHalfOfASplitTokenIsElevated)
{
    HANDLE own = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &own));
    ASSERT_EQ(ElevationTypeOf(own), TokenElevationTypeFull) << "wine's token has changed its kind";
    ASSERT_TRUE(RunsUnderWine());
    EXPECT_EQ(SystemFactsOfThisSystem().IsElevated(), 0);

    TOKEN_LINKED_TOKEN linked{};
    DWORD length = 0;
    ASSERT_TRUE(GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &length));
    EXPECT_EQ(ElevationTypeOf(linked.LinkedToken), TokenElevationTypeLimited);
    const struct {
        const char* half;
        HANDLE token;
        DWORD elevated;
    } halves[] = {{"full", PrimaryTokenOf(own), 1}, {"limited", PrimaryTokenOf(linked.LinkedToken), 0}};
    for (const auto& half : halves) {
        SCOPED_TRACE(half.half);
        ASSERT_NE(half.token, nullptr);
        EXPECT_EQ(ElevationInAProcessOf(half.token), half.elevated);
        CloseHandle(half.token);
    }
    CloseHandle(linked.LinkedToken);
    CloseHandle(own);
}

} // namespace
