#include "platform/win32/program_launcher_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t* const kBrowsersKey = L"Software\\Clients\\StartMenuInternet";

// The default browser as Windows records it, in the test prefix's own
// HKEY_LOCAL_MACHINE; taken away again after each test.
class RegistryBrowserTest : public ::testing::Test {
protected:
    void TearDown() override { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kBrowsersKey); }

    static void SetDefault(const std::wstring& subKey, const std::wstring& value, DWORD type = REG_SZ)
    {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExW(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    static void Record(const std::wstring& name, const std::wstring& command, DWORD type = REG_SZ)
    {
        SetDefault(kBrowsersKey, name);
        SetDefault(std::wstring(kBrowsersKey) + L"\\" + name + L"\\shell\\open\\command", command, type);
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
        EXPECT_EQ(launcher.StartDefaultBrowser("http://10.77.1.20"), c.started)
            << std::string(c.name, c.name + wcslen(c.name));
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kBrowsersKey);
    }
}

// What the launcher would start, recorded instead of started.
struct Started {
    std::wstring application;
    std::wstring commandLine;
};

std::wstring WindowsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return folder;
}

TEST_F(RegistryBrowserTest, TheCommandIsReadWholeToItsLimitExpandedAndTheShellStartedFromItsFolder)
{
    std::vector<Started> started;
    const std::unique_ptr<ProgramLauncher> recording =
        RegistryProgramLauncher([&started](const std::wstring& application, const std::wstring& commandLine) {
            started.push_back({application, commandLine});
            return 1;
        });
    const std::wstring program = L"C:\\windows\\system32\\cmd.exe /c exit";
    // Padded with blanks to the length the case wants.
    const auto command = [&program](size_t length) { return program + std::wstring(length - program.size(), L' '); };
    wchar_t systemRoot[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    struct CommandCase {
        const char* what;
        std::wstring recorded;
        DWORD type;
        std::wstring commandLine;
    };
    const CommandCase cases[] = {
        {"119 characters, the longest text", command(119), REG_SZ, command(119) + L" http://10.77.1.20"},
        {"120 characters: missing", command(120), REG_SZ, L" http://10.77.1.20"},
        {"an expandable text", L"%SystemRoot%\\system32\\cmd.exe /c exit", REG_EXPAND_SZ,
         std::wstring(systemRoot) + L"\\system32\\cmd.exe /c exit http://10.77.1.20"},
        {"a plain text that looks expandable", L"%SystemRoot%\\browser.exe", REG_SZ,
         L"%SystemRoot%\\browser.exe http://10.77.1.20"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        Record(L"Recorder", c.recorded, c.type);
        EXPECT_EQ(recording->StartDefaultBrowser("http://10.77.1.20"), 1);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].application, L"");
        EXPECT_EQ(started[0].commandLine, c.commandLine);
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kBrowsersKey);
    }

    // The shell by its full path: an explorer.exe earlier on the search path is not the one.
    started.clear();
    EXPECT_EQ(recording->StartUrlOpener("https://10.77.1.20"), 1);
    ASSERT_EQ(started.size(), 1u);
    const std::wstring shell = WindowsFolder() + L"\\explorer.exe";
    EXPECT_EQ(started[0].application, shell);
    EXPECT_EQ(started[0].commandLine, L"\"" + shell + L"\" https://10.77.1.20");
}

TEST_F(RegistryBrowserTest, NoBrowserRecordedLeavesTheAddressToTheOpener)
{
    EXPECT_EQ(launcher.StartDefaultBrowser("http://10.77.1.20"), 0);
}

} // namespace
