#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

// The companion itself, its standard streams pipes of this test's: what a
// shell that captures its output, or a terminal emulator, gives it.
namespace {

struct Finished {
    DWORD status = 0;
    std::string out;
    std::string err;
};

std::string ReadAll(HANDLE from)
{
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(from, chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

HANDLE Inheritable(HANDLE handle)
{
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// Runs the companion with `arguments` and `input` as its standard input;
// with `closedOutput` its standard output is a pipe no one reads.
Finished RunCompanion(const std::wstring& arguments, HANDLE input, bool closedOutput = false)
{
    Finished run;
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    // Room for all it writes: it is read once the companion has ended.
    constexpr DWORD kRoom = 1 << 20;
    if (!CreatePipe(&outRead, &outWrite, nullptr, kRoom) || !CreatePipe(&errRead, &errWrite, nullptr, kRoom)) {
        ADD_FAILURE() << "no pipes";
        return run;
    }
    if (closedOutput) {
        CloseHandle(outRead);
        outRead = nullptr;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(input);
    startup.hStdOutput = Inheritable(outWrite);
    startup.hStdError = Inheritable(errWrite);
    std::wstring line = L"\"" LUMORA_COMPANION_EXE L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const bool started =
        CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) != 0;
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        // A companion waiting on its input is a failure, not a hang.
        if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "the companion did not end";
            TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 5000);
        }
        GetExitCodeProcess(process.hProcess, &run.status);
        if (outRead != nullptr) run.out = ReadAll(outRead);
        run.err = ReadAll(errRead);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    } else {
        ADD_FAILURE() << "the companion did not start: " << GetLastError();
    }
    if (outRead != nullptr) CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

class Nul {
public:
    Nul()
        : handle(
              CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr))
    {}
    ~Nul() { CloseHandle(handle); }
    Nul(const Nul&) = delete;
    Nul& operator=(const Nul&) = delete;
    HANDLE handle;
};

// Redirected, the text leaves as the UTF-8 it is, whatever the code pages.
TEST(CliConsoleTest, ARedirectedStreamCarriesUtf8Bytes)
{
    Nul nul;
    const Finished run = RunCompanion(L"Stra\u00DFe-\u65E5", nul.handle);
    EXPECT_EQ(run.status, 2u);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("unknown command: Stra\xC3\x9F"
                           "e-\xE6\x97\xA5"),
              std::string::npos)
        << run.err;
}

TEST(CliConsoleTest, OutputThatCannotBeWrittenIsAWriteError)
{
    Nul nul;
    const Finished help = RunCompanion(L"--help", nul.handle);
    EXPECT_EQ(help.status, 0u);
    EXPECT_NE(help.out.find("Usage: lumora-cli"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Finished closed = RunCompanion(L"--help", nul.handle, true);
    EXPECT_EQ(closed.status, 1u);
    EXPECT_EQ(closed.err.rfind("lumora-cli: write error", 0), 0u) << closed.err;
}

// In a terminal emulator's pipe the typing would show: the companion asks
// for nothing, says how to give the password, and goes no further (a share
// is not tried without its password); a pipe that carries the password on
// purpose is read.
TEST(CliConsoleTest, APasswordIsNotAskedForInATerminalsPipe)
{
    const struct {
        const wchar_t* arguments;
        const char* prompt;
    } commands[] = {{L"admin-password set", "Default administrator password:"},
                    {L"drives connect Z \\\\nas\\public --user guest", "Password for guest:"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(testing::Message() << command.prompt);
        const wchar_t* name = L"\\\\.\\pipe\\msys-0123456789abcdef-pty3-from-master";
        const HANDLE terminal =
            CreateNamedPipeW(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        ASSERT_NE(terminal, INVALID_HANDLE_VALUE);
        const HANDLE input = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(input, INVALID_HANDLE_VALUE);
        const Finished run = RunCompanion(command.arguments, input);
        EXPECT_EQ(run.status, 1u);
        EXPECT_NE(run.err.find("pipe the password to standard input"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(command.prompt), std::string::npos) << "no prompt: " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "nothing after the refusal: " << run.err;
        CloseHandle(input);
        CloseHandle(terminal);
    }
}

} // namespace
