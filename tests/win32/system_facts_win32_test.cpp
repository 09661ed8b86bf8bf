#include "platform/system_facts.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/windows_version_name.h"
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

} // namespace
