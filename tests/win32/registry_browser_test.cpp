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

    // The system's start, with no association of the user's: the test
    // system's own (wine's browser bridge) is left alone.
    const std::unique_ptr<ProgramLauncher> systemStart =
        RegistryProgramLauncher(StartProgram, [](const std::wstring&) { return std::wstring(); });
    ProgramLauncher& launcher = *systemStart;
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
        // A program named without its folder is not looked for on the search path.
        {L"Unplaced", L"cmd.exe /c exit", 0},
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

// A launcher whose starts are recorded, over an association of the test's.
class RecordingLauncherTest : public RegistryBrowserTest {
protected:
    int StartBrowser(const char* url)
    {
        started.clear();
        askedSchemes.clear();
        return recording->StartDefaultBrowser(url);
    }

    std::vector<Started> started;
    std::vector<std::wstring> askedSchemes;
    std::wstring association;
    // The programs whose start fails; every other start succeeds.
    std::vector<std::wstring> missing;
    const std::unique_ptr<ProgramLauncher> recording = RegistryProgramLauncher(
        [this](const std::wstring& application, const std::wstring& commandLine) {
            started.push_back({application, commandLine});
            for (const std::wstring& gone : missing) {
                if (gone == application) return 0;
            }
            return 1;
        },
        [this](const std::wstring& scheme) {
            askedSchemes.push_back(scheme);
            return association;
        });
};

TEST_F(RecordingLauncherTest, TheCommandIsReadWholeToItsLimitExpandedAndTheShellStartedFromItsFolder)
{
    const std::wstring program = L"C:\\windows\\system32\\cmd.exe";
    // The program and its arguments, padded with blanks to the length the case wants.
    const auto command = [&program](size_t length) {
        const std::wstring arguments = L" /c exit";
        return program + arguments + std::wstring(length - program.size() - arguments.size(), L' ');
    };
    const auto startedAs = [&program](const std::wstring& recorded) {
        return L"\"" + program + L"\"" + recorded.substr(program.size()) + L" http://10.77.1.20";
    };
    wchar_t systemRoot[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", systemRoot, MAX_PATH), 0u);
    const std::wstring expandedProgram = std::wstring(systemRoot) + L"\\system32\\cmd.exe";
    struct CommandCase {
        const char* what;
        std::wstring recorded;
        DWORD type;
        std::wstring application; // empty: nothing started
        std::wstring commandLine;
    };
    const CommandCase cases[] = {
        {"119 characters, the longest text", command(119), REG_SZ, program, startedAs(command(119))},
        {"120 characters: missing", command(120), REG_SZ, L"", L""},
        {"an expandable text", L"%SystemRoot%\\system32\\cmd.exe /c exit", REG_EXPAND_SZ, expandedProgram,
         L"\"" + expandedProgram + L"\" /c exit http://10.77.1.20"},
        {"a plain text that looks expandable", L"%SystemRoot%\\browser.exe", REG_SZ, L"%SystemRoot%\\browser.exe",
         L"\"%SystemRoot%\\browser.exe\" http://10.77.1.20"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Record(L"Recorder", c.recorded, c.type);
        EXPECT_EQ(StartBrowser("http://10.77.1.20"), c.application.empty() ? 0 : 1);
        if (c.application.empty()) {
            EXPECT_TRUE(started.empty());
        } else {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].application, c.application);
            EXPECT_EQ(started[0].commandLine, c.commandLine);
        }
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

TEST_F(RecordingLauncherTest, TheUsersChoiceForTheSchemeComesBeforeTheMachinesBrowser)
{
    Record(L"MachineBrowser", L"\"C:\\Program Files\\Machine Browser\\machine.exe\"");
    association = L"\"C:\\Users\\pat\\AppData\\Local\\Chosen\\chosen.exe\" --single-argument %1";
    EXPECT_EQ(StartBrowser("https://10.77.1.20"), 1);
    EXPECT_EQ(askedSchemes, std::vector<std::wstring>{L"https"});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].application, L"C:\\Users\\pat\\AppData\\Local\\Chosen\\chosen.exe");
    EXPECT_EQ(started[0].commandLine,
              L"\"C:\\Users\\pat\\AppData\\Local\\Chosen\\chosen.exe\" --single-argument https://10.77.1.20");

    StartBrowser("http://10.77.1.20");
    EXPECT_EQ(askedSchemes, std::vector<std::wstring>{L"http"});

    // The chosen program is gone: the machine's browser, then nothing (the opener's turn).
    missing = {L"C:\\Users\\pat\\AppData\\Local\\Chosen\\chosen.exe"};
    EXPECT_EQ(StartBrowser("http://10.77.1.20"), 1);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].application, L"C:\\Program Files\\Machine Browser\\machine.exe");
    EXPECT_EQ(started[1].commandLine, L"\"C:\\Program Files\\Machine Browser\\machine.exe\" http://10.77.1.20");
    missing.emplace_back(L"C:\\Program Files\\Machine Browser\\machine.exe");
    EXPECT_EQ(StartBrowser("http://10.77.1.20"), 0);
    EXPECT_EQ(started.size(), 2u);

    // No choice of the user's: the machine's browser.
    missing.clear();
    association.clear();
    EXPECT_EQ(StartBrowser("http://10.77.1.20"), 1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].application, L"C:\\Program Files\\Machine Browser\\machine.exe");
}

TEST_F(RecordingLauncherTest, TheAddressTakesThePlaceTheCommandGivesItAndTheProgramIsNamedWhole)
{
    struct AssociationCase {
        const wchar_t* command;
        const wchar_t* application; // empty: the association names no program
        const wchar_t* commandLine;
    };
    const AssociationCase cases[] = {
        {L"\"C:\\Program Files\\Browser\\browser.exe\" -osint -url \"%1\"", L"C:\\Program Files\\Browser\\browser.exe",
         L"\"C:\\Program Files\\Browser\\browser.exe\" -osint -url \"http://10.77.1.20\""},
        {L"\"C:\\Program Files\\Browser\\browser.exe\" %1", L"C:\\Program Files\\Browser\\browser.exe",
         L"\"C:\\Program Files\\Browser\\browser.exe\" http://10.77.1.20"},
        {L"\"C:\\Browser\\browser.exe\" %L -new %l", L"C:\\Browser\\browser.exe",
         L"\"C:\\Browser\\browser.exe\" http://10.77.1.20 -new http://10.77.1.20"},
        // No place for the address: after the command.
        {L"\"C:\\Program Files\\Browser\\browser.exe\"", L"C:\\Program Files\\Browser\\browser.exe",
         L"\"C:\\Program Files\\Browser\\browser.exe\" http://10.77.1.20"},
        {L"\"C:\\Program Files\\Browser\\browser.exe\" -new-window", L"C:\\Program Files\\Browser\\browser.exe",
         L"\"C:\\Program Files\\Browser\\browser.exe\" -new-window http://10.77.1.20"},
        // Other % signs are the program's own.
        {L"\"C:\\Browser\\browser.exe\" --profile=%TEMP% %2 %", L"C:\\Browser\\browser.exe",
         L"\"C:\\Browser\\browser.exe\" --profile=%TEMP% %2 % http://10.77.1.20"},
        // Unquoted with blanks: the path runs to the ".exe", never "C:\Program" and a guess.
        {L"C:\\Program Files\\Browser\\browser.exe %1", L"C:\\Program Files\\Browser\\browser.exe",
         L"\"C:\\Program Files\\Browser\\browser.exe\" http://10.77.1.20"},
        {L"C:\\Program Files (x86)\\Old Browser\\BROWSER.EXE", L"C:\\Program Files (x86)\\Old Browser\\BROWSER.EXE",
         L"\"C:\\Program Files (x86)\\Old Browser\\BROWSER.EXE\" http://10.77.1.20"},
        {L"C:\\Program Files\\Browser.exe files\\browser.exe -url %1", L"C:\\Program Files\\Browser.exe",
         L"\"C:\\Program Files\\Browser.exe\" files\\browser.exe -url http://10.77.1.20"},
        {L"  C:\\Browsers\\launcher --url=%1", L"C:\\Browsers\\launcher",
         L"\"C:\\Browsers\\launcher\" --url=http://10.77.1.20"},
        // A quote that is never closed names nothing.
        {L"\"C:\\Program Files\\Browser\\browser.exe %1", L"", L""},
        {L"   ", L"", L""},
    };
    for (const AssociationCase& c : cases) {
        SCOPED_TRACE(std::string(c.command, c.command + wcslen(c.command)));
        association = c.command;
        EXPECT_EQ(StartBrowser("http://10.77.1.20"), c.application[0] == L'\0' ? 0 : 1);
        if (c.application[0] == L'\0') {
            EXPECT_TRUE(started.empty());
            continue;
        }
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].application, c.application);
        EXPECT_EQ(started[0].commandLine, c.commandLine);
    }
}

TEST_F(RegistryBrowserTest, NoBrowserRecordedLeavesTheAddressToTheOpener)
{
    EXPECT_EQ(launcher.StartDefaultBrowser("http://10.77.1.20"), 0);
}

// The shell's association for a scheme of the test's own, recorded as a
// browser records itself, read whole however long. In the machine's classes:
// wine's shell reads no per-user ones.
TEST(AssociatedCommandTest, TheUsersCommandForASchemeIsReadWhole)
{
    const wchar_t* const schemeKey = L"Software\\Classes\\x-lumora-test";
    const std::wstring command = L"\"C:\\Program Files\\" + std::wstring(300, L'b') + L"\\browser.exe\" -url \"%1\"";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(schemeKey) + L"\\shell\\open\\command").c_str(), 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                   static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    HKEY scheme = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, schemeKey, 0, KEY_SET_VALUE, &scheme), ERROR_SUCCESS);
    RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
    RegCloseKey(scheme);

    EXPECT_EQ(AssociatedCommand(L"x-lumora-test"), command);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, schemeKey);
    EXPECT_EQ(AssociatedCommand(L"x-lumora-test"), L"");
}

} // namespace
