#include "platform/win32/program_launcher_win32.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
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

// ASSOCF_IS_PROTOCOL, which the headers for Windows 7 do not name: the
// association asked for is a scheme's, not a file type's.
constexpr ASSOCF kAssociationOfScheme = 0x00001000;

// What a command names as its program: the quoted first part, or, unquoted,
// everything up to the first ".exe" that ends a word (a path with blanks in
// it, as some programs record themselves), or else the first word. Empty
// when the quote is not closed or nothing is named.
std::wstring ProgramOf(const std::wstring& command, size_t& end)
{
    const size_t start = command.find_first_not_of(L' ');
    if (start == std::wstring::npos) return {};
    if (command[start] == L'"') {
        const size_t close = command.find(L'"', start + 1);
        if (close == std::wstring::npos) return {};
        end = close + 1;
        return command.substr(start + 1, close - start - 1);
    }
    for (size_t at = start; at + 4 <= command.size(); ++at) {
        if (_wcsnicmp(command.c_str() + at, L".exe", 4) != 0) continue;
        if (at + 4 == command.size() || command[at + 4] == L' ') {
            end = at + 4;
            return command.substr(start, end - start);
        }
    }
    end = std::min(command.find(L' ', start), command.size());
    return command.substr(start, end - start);
}

// The command's own arguments with the address where they name it ("%1",
// or "%L", the long form), or with the address after them.
std::wstring ArgumentsWith(std::wstring arguments, const std::wstring& address)
{
    bool placed = false;
    for (size_t at = arguments.find(L'%'); at != std::wstring::npos && at + 1 < arguments.size();
         at = arguments.find(L'%', at + 1)) {
        const wchar_t which = arguments[at + 1];
        if (which != L'1' && which != L'L' && which != L'l') continue;
        arguments.replace(at, 2, address);
        at += address.size() - 1;
        placed = true;
    }
    return placed ? arguments : arguments + L" " + address;
}

// Starts a recorded command with the address: its program by name, its
// command line beginning with that name quoted. 0 when it names none. The
// address is the program's own ("http://" and a dotted IPv4 address): it
// can change nothing of what the command does.
int StartCommand(const ProgramStart& start, const std::wstring& command, const std::wstring& address)
{
    size_t end = 0;
    const std::wstring program = ProgramOf(command, end);
    if (program.empty()) return 0;
    return start(program, L"\"" + program + L"\"" + ArgumentsWith(command.substr(end), address));
}

// "http" of "http://10.0.0.5".
std::wstring SchemeOf(const std::wstring& address)
{
    const size_t colon = address.find(L':');
    return colon == std::wstring::npos ? std::wstring() : address.substr(0, colon);
}

// The user's browser for the scheme first; then the browser the machine
// records, unless it is the system's own, which the shell's opener serves.
class RegistryBrowserLauncher final : public ProgramLauncher {
public:
    RegistryBrowserLauncher(ProgramStart start, SchemeCommand associated)
        : start_(std::move(start)), associated_(std::move(associated))
    {}

    int StartDefaultBrowser(const char* url) override
    {
        std::wstring address;
        if (!Utf8ToWide(url, address)) return 0;
        const std::wstring chosen = associated_(SchemeOf(address));
        if (!chosen.empty() && StartCommand(start_, chosen, address) != 0) return 1;
        const std::wstring name = ReadRegistryText(kBrowsersKey);
        if (name.empty() || name.find(L"IE") != std::wstring::npos) return 0;
        const std::wstring command =
            ReadRegistryText(std::wstring(kBrowsersKey) + L"\\" + name + L"\\shell\\open\\command");
        return StartCommand(start_, command, address);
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
    SchemeCommand associated_;
};

} // namespace

int StartProgram(const std::wstring& application, const std::wstring& commandLine)
{
    // Never a null program name: Windows would then guess it from the line.
    if (application.empty()) return 0;
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 1;
}

std::wstring AssociatedCommand(const std::wstring& scheme)
{
    // Windows before 8 does not know the scheme flag; the scheme's own key
    // is then what a plain lookup reads.
    const ASSOCF tries[] = {kAssociationOfScheme | ASSOCF_NOTRUNCATE, ASSOCF_NOTRUNCATE};
    for (const ASSOCF flags : tries) {
        DWORD length = 0;
        const HRESULT sized = AssocQueryStringW(flags, ASSOCSTR_COMMAND, scheme.c_str(), L"open", nullptr, &length);
        if (FAILED(sized) || length == 0) continue;
        std::vector<wchar_t> command(length + 1, L'\0');
        if (SUCCEEDED(AssocQueryStringW(flags, ASSOCSTR_COMMAND, scheme.c_str(), L"open", command.data(), &length))) {
            return command.data();
        }
    }
    return {};
}

std::unique_ptr<ProgramLauncher> RegistryProgramLauncher(ProgramStart start, SchemeCommand associated)
{
    return std::make_unique<RegistryBrowserLauncher>(std::move(start), std::move(associated));
}

ProgramLauncher& SystemProgramLauncher()
{
    static const std::unique_ptr<ProgramLauncher> launcher = RegistryProgramLauncher(StartProgram, AssociatedCommand);
    return *launcher;
}
