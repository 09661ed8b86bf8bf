#include "platform/program_launcher.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t* const kBrowsersKey = L"Software\\Clients\\StartMenuInternet";

// The default browser as Windows records it, in the test prefix's own
// HKEY_LOCAL_MACHINE; taken away again after each test.
class RegistryBrowserTest : public ::testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kBrowsersKey); }

    static void SetDefault(const std::wstring& subKey, const std::wstring& value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    static void Record(const std::wstring& name, const std::wstring& command)
    {
        SetDefault(kBrowsersKey, name);
        SetDefault(std::wstring(kBrowsersKey) + L"\\" + name + L"\\shell\\open\\command", command);
    }

    ProgramLauncher& launcher = SystemProgramLauncher();
};

// A program every Windows (and wine) has, which ends at once whatever it is given.
const wchar_t* const kHarmless = L"C:\\windows\\system32\\cmd.exe /c exit";

TEST_F(RegistryBrowserTest, TheRecordedBrowserIsStartedAndTheSystemsOwnIsLeftToTheOpener)
{
    struct BrowserCase {
        const wchar_t* name;
        const wchar_t* command;
        int started;
    };
    const BrowserCase cases[] = {
        {L"Recorder", kHarmless, 1},
        // Capital IE anywhere names the system's own browser; lower case does not.
        {L"IEXPLORE.EXE", kHarmless, 0},
        {L"Mozilla-IE-Tab", kHarmless, 0},
        {L"Serious-ie", kHarmless, 1},
        // A command that cannot be started: the opener takes over.
        {L"Gone", L"C:\\nowhere\\browser.exe", 0},
    };
    for (const BrowserCase& c : cases) {
        Record(c.name, c.command);
        EXPECT_EQ(launcher.StartDefaultBrowser("http://10.77.1.20"), c.started) << std::string(c.name, c.name + wcslen(c.name));
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kBrowsersKey);
    }
}

TEST_F(RegistryBrowserTest, NoBrowserRecordedLeavesTheAddressToTheOpener)
{
    EXPECT_EQ(launcher.StartDefaultBrowser("http://10.77.1.20"), 0);
}

} // namespace
