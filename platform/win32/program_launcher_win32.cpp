#include "platform/win32/program_launcher_win32.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace {

// Where Windows records the default web browser, under HKEY_LOCAL_MACHINE.
const wchar_t* const kBrowsersKey = L"Software\\Clients\\StartMenuInternet";
// A registry text longer than this is taken as missing.
constexpr DWORD kRegistryTextCharacters = 119;

// `text` with its %NAME% parts replaced from the environment.
std::wstring Expanded(const std::wstring& text)
{
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    std::vector<wchar_t> expanded(needed, L'\0');
    if (ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed) == 0) return text;
    return expanded.data();
}

// The default value of `subKey` as text, or empty when the key or the value
// is missing or does not fit. A REG_EXPAND_SZ value comes expanded.
std::wstring ReadRegistryText(const std::wstring& subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    // Room for the longest text, its NUL as the registry usually keeps it,
    // and one more so that a value without one still ends.
    wchar_t value[kRegistryTextCharacters + 2] = {};
    DWORD type = 0;
    DWORD size = sizeof value - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    const size_t length = wcsnlen(value, size / sizeof(wchar_t));
    if (length > kRegistryTextCharacters) return {};
    const std::wstring text(value, length);
    return type == REG_EXPAND_SZ ? Expanded(text) : text;
}

// The shell, by its place in the Windows folder: a program of that name
// elsewhere on the search path is not started in its stead.
std::wstring ShellProgram()
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(folder, length) + L"\\explorer.exe";
}

// Starts a command line as Windows runs one, with no shell: 1 when started.
int Start(const std::wstring& application, const std::wstring& commandLine)
{
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

// The browser's recorded command line, one blank, the address. The address
// is the program's own ("http://" and a dotted IPv4 address): it can change
// nothing of what the command does.
class RegistryBrowserLauncher final : public ProgramLauncher {
public:
    explicit RegistryBrowserLauncher(ProgramStart start) : start_(std::move(start)) {}

    int StartDefaultBrowser(const char* url) override
    {
        std::wstring address;
        if (!Utf8ToWide(url, address)) return 0;
        const std::wstring name = ReadRegistryText(kBrowsersKey);
        // The system's own browser goes through the shell's opener instead.
        if (name.find(L"IE") != std::wstring::npos) return 0;
        const std::wstring command =
            ReadRegistryText(std::wstring(kBrowsersKey) + L"\\" + name + L"\\shell\\open\\command");
        return start_(L"", command + L" " + address);
    }

    int StartUrlOpener(const char* url) override
    {
        std::wstring address;
        const std::wstring shell = ShellProgram();
        if (!Utf8ToWide(url, address) || shell.empty()) return 0;
        return start_(shell, L"\"" + shell + L"\" " + address);
    }

private:
    ProgramStart start_;
};

} // namespace

std::unique_ptr<ProgramLauncher> RegistryProgramLauncher(ProgramStart start)
{
    return std::make_unique<RegistryBrowserLauncher>(std::move(start));
}

ProgramLauncher& SystemProgramLauncher()
{
    static const std::unique_ptr<ProgramLauncher> launcher = RegistryProgramLauncher(Start);
    return *launcher;
}
