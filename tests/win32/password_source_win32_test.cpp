#include "tools/cli/password_prompt_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PasswordSourceTest, OnlyAConsoleIsPromptedAndOnlyATerminalsPipeIsRefused)
{
    const struct {
        const char* what = nullptr;
        InputKind input;
        PasswordSource source = PasswordSource::kStream;
    } cases[] = {
        {"console", {true, FILE_TYPE_CHAR, L""}, PasswordSource::kConsole},
        {"MSYS2 pty",
         {false, FILE_TYPE_PIPE, L"\\msys-1888ae32e00d56aa-pty0-from-master"},
         PasswordSource::kTerminalPipe},
        {"Cygwin pty",
         {false, FILE_TYPE_PIPE, L"\\cygwin-e022582115c10879-pty12-to-master"},
         PasswordSource::kTerminalPipe},
        {"anonymous pipe", {false, FILE_TYPE_PIPE, L"\\Win32Pipes.00001a2c.00000002"}, PasswordSource::kStream},
        {"pipe without a name", {false, FILE_TYPE_PIPE, L""}, PasswordSource::kStream},
        {"the layer's other pipe", {false, FILE_TYPE_PIPE, L"\\msys-1888ae32e00d56aa-lpc"}, PasswordSource::kStream},
        {"pty-like name elsewhere", {false, FILE_TYPE_PIPE, L"\\tools\\msys-1-pty0"}, PasswordSource::kStream},
        {"file named like a pty",
         {false, FILE_TYPE_DISK, L"\\msys-1888ae32e00d56aa-pty0-from-master"},
         PasswordSource::kStream},
        {"NUL", {false, FILE_TYPE_CHAR, L""}, PasswordSource::kStream},
        {"no handle", {false, FILE_TYPE_UNKNOWN, L""}, PasswordSource::kStream},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordSourceFor(c.input), c.source) << c.what;
}

// The same, from what the system says of real handles.
TEST(PasswordSourceTest, TheSystemNamesATerminalsPipe)
{
    const HANDLE pty = CreateNamedPipeW(L"\\\\.\\pipe\\msys-0123456789abcdef-pty7-from-master", PIPE_ACCESS_INBOUND,
                                        PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pty, INVALID_HANDLE_VALUE);
    const InputKind kind = InputKindOf(pty);
    EXPECT_EQ(kind.pipeName, L"\\msys-0123456789abcdef-pty7-from-master");
    EXPECT_EQ(PasswordSourceFor(kind), PasswordSource::kTerminalPipe);
    CloseHandle(pty);

    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_EQ(PasswordSourceFor(InputKindOf(readEnd)), PasswordSource::kStream);
    CloseHandle(readEnd);
    CloseHandle(writeEnd);

    const HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    EXPECT_EQ(PasswordSourceFor(InputKindOf(nul)), PasswordSource::kStream);
    CloseHandle(nul);
    EXPECT_EQ(PasswordSourceFor(InputKindOf(nullptr)), PasswordSource::kStream);
}

} // namespace
