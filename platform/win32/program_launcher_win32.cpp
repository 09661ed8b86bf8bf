#include "platform/program_launcher.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace {

// Where Windows records the default web browser, under HKEY_LOCAL_MACHINE.
const wchar_t* const kBrowsersKey = L"Software\\Clients\\StartMenuInternet";
// A registry text longer than this is taken as missing.
constexpr DWORD kRegistryTextCharacters = 119;

// The default value of `subKey` as text, or empty when the key or the value
// is missing or does not fit.
std::wstring ReadRegistryText(const std::wstring& subKey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    wchar_t value[kRegistryTextCharacters + 1] = {};
    DWORD type = 0;
    DWORD size = sizeof value - sizeof(wchar_t);
    const LONG read = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    value[size / sizeof(wchar_t)] = L'\0';
    return value;
}

// Starts a command line as Windows runs one, with no shell: 1 when started.
int Start(const std::wstring& commandLine)
{
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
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
    int StartDefaultBrowser(const char* url) override
    {
        std::wstring address;
        if (!Utf8ToWide(url, address)) return 0;
        const std::wstring name = ReadRegistryText(kBrowsersKey);
        // The system's own browser goes through the shell's opener instead.
        if (name.find(L"IE") != std::wstring::npos) return 0;
        const std::wstring command =
            ReadRegistryText(std::wstring(kBrowsersKey) + L"\\" + name + L"\\shell\\open\\command");
        return Start(command + L" " + address);
    }

    int StartUrlOpener(const char* url) override
    {
        std::wstring address;
        if (!Utf8ToWide(url, address)) return 0;
        return Start(L"explorer " + address);
    }
};

} // namespace

ProgramLauncher& SystemProgramLauncher()
{
    static RegistryBrowserLauncher launcher;
    return launcher;
}
