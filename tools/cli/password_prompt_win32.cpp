#include "tools/cli/password_prompt_win32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/translations.h"
#include "tools/cli/password_input.h"

namespace {

constexpr const char* kTerminalEchoText = CatalogText(
    "This terminal would show the password as it is typed: pipe the "
    "password to standard input instead, or run lumora-cli in a "
    "console window.");

// One line typed at the console, read as UTF-16 so that any character
// arrives whole, then kept as UTF-8 like every other text of ours.
PasswordRead ReadConsoleLine(HANDLE input, char* password, size_t size)
{
    std::wstring line;
    // Room enough that the line is never moved, leaving a copy behind.
    line.reserve(1024);
    bool sawAny = false;
    for (;;) {
        wchar_t c = 0;
        DWORD read = 0;
        if (!ReadConsoleW(input, &c, 1, &read, nullptr) || read == 0) break;
        sawAny = true;
        if (c == L'\n') break;
        if (c != L'\r') line.push_back(c);
    }
    if (size > 0) password[0] = '\0';
    if (!sawAny) return PasswordRead::kMissing;
    std::string utf8(line.size() * 3 + 1, '\0');
    const int bytes = line.empty() ? 0
                                   : WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                         &utf8[0], static_cast<int>(utf8.size()), nullptr, nullptr);
    SecureZeroMemory(&line[0], line.size() * sizeof(wchar_t));
    size_t kept = bytes > 0 ? static_cast<size_t>(bytes) : 0;
    const bool tooLong = kept + 1 > size;
    if (tooLong) {
        kept = size > 0 ? size - 1 : 0;
        while (kept > 0 && (static_cast<unsigned char>(utf8[kept]) & 0xC0) == 0x80) --kept;
    }
    if (size > 0) {
        std::memcpy(password, utf8.data(), kept);
        password[kept] = '\0';
    }
    SecureZeroMemory(&utf8[0], utf8.size());
    return tooLong ? PasswordRead::kTooLong : PasswordRead::kRead;
}

PasswordRead ReadAtConsole(HANDLE input, const char* prompt, char* password, size_t size)
{
    DWORD saved = 0;
    GetConsoleMode(input, &saved);
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    const bool canHide = SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    const PasswordRead read = ReadConsoleLine(input, password, size);
    if (canHide) SetConsoleMode(input, saved);
    std::fputc('\n', stderr);
    return read;
}

// The pipes of the POSIX layers' pseudo-terminals (mintty's among them) are
// named "\msys-KEY-ptyN-from-master", "\cygwin-KEY-ptyN-to-master" and so on.
bool IsTerminalPipeName(const std::wstring& name)
{
    const bool layer = name.rfind(L"\\msys-", 0) == 0 || name.rfind(L"\\cygwin-", 0) == 0;
    return layer && name.find(L"-pty") != std::wstring::npos;
}

std::wstring PipeNameOf(HANDLE pipe)
{
    // FILE_NAME_INFO: the name's length in bytes, then the name.
    std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(pipe, FileNameInfo, info, static_cast<DWORD>(buffer.size()))) return {};
    return {info->FileName, info->FileNameLength / sizeof(wchar_t)};
}

} // namespace

InputKind InputKindOf(HANDLE input)
{
    InputKind kind;
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return kind;
    DWORD mode = 0;
    kind.console = GetConsoleMode(input, &mode) != 0;
    kind.fileType = GetFileType(input);
    if (kind.fileType == FILE_TYPE_PIPE) kind.pipeName = PipeNameOf(input);
    return kind;
}

// A pipe cannot be told from a pipe the user made on purpose, but for a
// terminal's: there the user would type the password with nothing to hide
// it. Reading the console instead is no answer there, for such a terminal
// keeps its console hidden and the read would wait for ever.
PasswordSource PasswordSourceFor(const InputKind& input)
{
    if (input.console) return PasswordSource::kConsole;
    if (input.fileType == FILE_TYPE_PIPE && IsTerminalPipeName(input.pipeName)) return PasswordSource::kTerminalPipe;
    return PasswordSource::kStream;
}

PasswordRead ReadPassword(const char* prompt, char* password, size_t size)
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    switch (PasswordSourceFor(InputKindOf(input))) {
    case PasswordSource::kConsole: return ReadAtConsole(input, prompt, password, size);
    case PasswordSource::kTerminalPipe:
        if (size > 0) password[0] = '\0';
        std::fprintf(stderr, "%s\n", Translate(kTerminalEchoText));
        return PasswordRead::kNoPrompt;
    case PasswordSource::kStream: break;
    }
    // A byte at a time: a buffer of the stream would keep the line.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    return ReadPasswordLine(stdin, password, size);
}
