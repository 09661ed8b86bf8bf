#include "tools/cli/console_output_win32.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>

#include <set>
#include <string>

namespace {

// A console that is only these handles, and that keeps what it is shown.
class RecordingConsole final : public ConsoleWriter {
public:
    std::set<HANDLE> consoles;
    bool refuses = false;
    std::wstring shown;

    bool IsConsole(HANDLE handle) override { return consoles.count(handle) > 0; }

    bool Write(HANDLE, const wchar_t* text, size_t length) override
    {
        if (refuses) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        shown.append(text, length);
        return true;
    }
};

// A stream to a file of its own, which the test can call a console.
class FileStream {
public:
    FileStream()
    {
        wchar_t folder[MAX_PATH] = {};
        wchar_t path[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        GetTempFileNameW(folder, L"lco", 0, path);
        path_ = path;
        stream = _wfopen(path, L"w");
    }
    ~FileStream()
    {
        if (stream != nullptr) std::fclose(stream);
        DeleteFileW(path_.c_str());
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    HANDLE Handle() const { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

    // What reached the file itself.
    std::string Bytes()
    {
        std::fflush(stream);
        FILE* in = _wfopen(path_.c_str(), L"rb");
        if (in == nullptr) return "(unreadable)";
        std::string bytes;
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<char>(c));
        std::fclose(in);
        return bytes;
    }

    FILE* stream = nullptr;

private:
    std::wstring path_;
};

const char kMixed[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e, \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x89\n";
const wchar_t kMixedWide[] = L"Gr\u00FC\u00DFe, \u65E5\u672C \U0001F389\r\n";

enum class Way { kWhole, kByteByByte, kFormatted };

void WriteText(FILE* stream, const char* text, Way way)
{
    switch (way) {
    case Way::kWhole: std::fputs(text, stream); break;
    case Way::kByteByByte:
        for (const char* c = text; *c != '\0'; ++c) std::fputc(*c, stream);
        break;
    case Way::kFormatted: std::fprintf(stream, "%s", text); break;
    }
}

TEST(ConsoleOutputTest, AConsoleIsShownTheTextAsUtf16HoweverItWasWritten)
{
    for (const Way way : {Way::kWhole, Way::kByteByByte, Way::kFormatted}) {
        SCOPED_TRACE(static_cast<int>(way));
        FileStream file;
        RecordingConsole console;
        console.consoles = {file.Handle()};
        const UINT codePage = GetConsoleOutputCP();
        {
            ConsoleOutput output(console, {file.stream});
            WriteText(file.stream, kMixed, way);
            EXPECT_TRUE(output.Finish());
        }
        EXPECT_EQ(console.shown, kMixedWide);
        EXPECT_EQ(file.Bytes(), "") << "the console's own bytes are never written";
        EXPECT_EQ(GetConsoleOutputCP(), codePage);
    }
}

TEST(ConsoleOutputTest, AFileOrPipeKeepsTheUtf8BytesAsWritten)
{
    FileStream file;
    RecordingConsole console;
    {
        ConsoleOutput output(console, {file.stream});
        std::fputs(kMixed, file.stream);
        EXPECT_TRUE(output.Finish());
    }
    EXPECT_EQ(console.shown, L"");
    EXPECT_EQ(file.Bytes(), std::string(kMixed, sizeof kMixed - 2) + "\r\n");
}

// Standard output and error on one console: what each says shows in turn;
// one redirected to a file keeps its bytes there.
TEST(ConsoleOutputTest, StreamsOnTheConsoleShowInTheOrderWritten)
{
    FileStream out;
    FileStream err;
    FileStream log;
    RecordingConsole console;
    console.consoles = {out.Handle(), err.Handle()};
    {
        ConsoleOutput output(console, {out.stream, err.stream, log.stream});
        std::fputs("one ", out.stream);
        std::fputs("two ", err.stream);
        std::fputs("logged", log.stream);
        std::fprintf(out.stream, "%s", "three");
        std::fputc('!', err.stream);
        EXPECT_TRUE(output.Finish());
    }
    EXPECT_EQ(console.shown, L"one two three!");
    EXPECT_EQ(log.Bytes(), "logged");
}

TEST(ConsoleOutputTest, AfterFinishTheStreamWritesToItsHandleAgain)
{
    FileStream file;
    RecordingConsole console;
    console.consoles = {file.Handle()};
    ConsoleOutput output(console, {file.stream});
    std::fputs("shown", file.stream);
    EXPECT_TRUE(output.Finish());
    std::fputs("filed", file.stream);
    EXPECT_TRUE(output.Finish()) << "a second Finish changes nothing";
    EXPECT_EQ(console.shown, L"shown");
    EXPECT_EQ(file.Bytes(), "filed");
}

// Bytes that are not UTF-8, and a character cut off by the end, show as
// the replacement character rather than vanish.
TEST(ConsoleOutputTest, WhatIsNotUtf8ShowsAsReplacementCharacters)
{
    FileStream file;
    RecordingConsole console;
    console.consoles = {file.Handle()};
    {
        ConsoleOutput output(console, {file.stream});
        std::fputs(
            "a\xFF"
            "b\xE6\x97",
            file.stream);
        EXPECT_TRUE(output.Finish());
    }
    EXPECT_EQ(console.shown, L"a\uFFFDb\uFFFD");
}

// A console that takes nothing fails the output with the system's reason,
// and a command writing far more than a pipe holds is never held up.
TEST(ConsoleOutputTest, AConsoleThatRefusesFailsTheOutputWithoutBlockingTheWriter)
{
    FileStream file;
    RecordingConsole console;
    console.consoles = {file.Handle()};
    console.refuses = true;
    ConsoleOutput output(console, {file.stream});
    // Sixteen times what the pipe holds.
    const std::string line(1023, 'x');
    for (int i = 0; i < 64; ++i) std::fputs((line + "\n").c_str(), file.stream);
    std::string reason;
    EXPECT_FALSE(output.Finish(&reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(file.Bytes(), "");
}

TEST(ConsoleOutputTest, TheSystemTakesAFileOrAPipeForNoConsole)
{
    FileStream file;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    EXPECT_FALSE(SystemConsoleWriter().IsConsole(file.Handle()));
    EXPECT_FALSE(SystemConsoleWriter().IsConsole(writeEnd));
    EXPECT_FALSE(SystemConsoleWriter().IsConsole(INVALID_HANDLE_VALUE));
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
}

TEST(ConsoleOutputTest, OnlyACutSequenceAtTheEndWaitsForMoreBytes)
{
    const struct {
        const char* bytes;
        size_t whole;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3", 1},
        {"a\xC3\xBC", 3},
        {"a\xE6\x97", 1},
        {"a\xE6\x97\xA5", 4},
        {"a\xF0\x9F\x8E", 1},
        {"a\xF0\x9F\x8E\x89", 5},
        {"a\xBC", 2},             // a stray continuation byte: the converter's to replace
        {"a\x80\x80\x80\x80", 5}, // more of them than any character has
        {"a\xF8\x80", 3},         // no character starts so
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeUtf8Length(c.bytes, std::char_traits<char>::length(c.bytes)), c.whole) << c.bytes;
    }
}

} // namespace
