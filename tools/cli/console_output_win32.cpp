#include "tools/cli/console_output_win32.h"

#include <fcntl.h>
#include <io.h>

#include "platform/win32/wide_text.h"

namespace {

class SystemWriter final : public ConsoleWriter {
public:
    bool IsConsole(HANDLE handle) override
    {
        DWORD mode = 0;
        return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
    }

    bool Write(HANDLE handle, const wchar_t* text, size_t length) override
    {
        while (length > 0) {
            DWORD written = 0;
            if (!WriteConsoleW(handle, text, static_cast<DWORD>(length), &written, nullptr)) return false;
            if (written == 0) {
                SetLastError(ERROR_WRITE_FAULT);
                return false;
            }
            text += written;
            length -= written;
        }
        return true;
    }
};

HANDLE HandleOf(int descriptor)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// Which standard handle, if any, is `handle`: the C library points that one
// at whatever the stream's descriptor becomes.
DWORD StandardHandleNamed(HANDLE handle)
{
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        if (GetStdHandle(which) == handle) return which;
    }
    return 0;
}

// A console's writes are small: a read of this many bytes gives it at most
// as many UTF-16 units, well within what one WriteConsoleW takes.
constexpr DWORD kChunk = 4096;

} // namespace

ConsoleWriter& SystemConsoleWriter()
{
    static SystemWriter writer;
    return writer;
}

size_t WholeUtf8Length(const char* bytes, size_t size)
{
    // The last lead byte within a character's length of the end.
    for (size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue;
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // An invalid lead byte is the converter's to replace, not to wait on.
        return length > back && c < 0xF8 ? size - back : size;
    }
    return size;
}

ConsoleOutput::ConsoleOutput(ConsoleWriter& writer, std::initializer_list<FILE*> streams) : writer_(writer)
{
    std::vector<FILE*> consoles;
    for (FILE* stream : streams) {
        if (writer_.IsConsole(HandleOf(_fileno(stream)))) consoles.push_back(stream);
    }
    if (consoles.empty()) return;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, kChunk)) return;
    const int pipeDescriptor = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_TEXT);
    if (pipeDescriptor < 0) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return;
    }
    for (FILE* stream : consoles) Redirect(stream, pipeDescriptor);
    // Each stream holds its own copy of the write end now.
    _close(pipeDescriptor);
    if (redirected_.empty()) {
        CloseHandle(readEnd);
        return;
    }
    const HANDLE console = HandleOf(redirected_.front().savedDescriptor);
    pump_ = std::thread([this, readEnd, console] {
        Pump(readEnd, console);
        CloseHandle(readEnd);
    });
}

ConsoleOutput::~ConsoleOutput()
{
    Finish();
}

void ConsoleOutput::Redirect(FILE* stream, int pipeDescriptor)
{
    std::fflush(stream);
    const int descriptor = _fileno(stream);
    const DWORD standard = StandardHandleNamed(HandleOf(descriptor));
    const int saved = _dup(descriptor);
    if (saved < 0) return;
    if (_dup2(pipeDescriptor, descriptor) != 0) {
        _close(saved);
        return;
    }
    // The copy is the library's, made inheritable: a program started from
    // here must not hold the pipe open. The standard handle stays the
    // console, which is what the process's standard output is.
    SetHandleInformation(HandleOf(descriptor), HANDLE_FLAG_INHERIT, 0);
    if (standard != 0) SetStdHandle(standard, HandleOf(saved));
    std::setvbuf(stream, nullptr, _IONBF, 0);
    redirected_.push_back({stream, saved});
}

bool ConsoleOutput::Finish(std::string* reason)
{
    if (pump_.joinable()) {
        for (const Redirected& each : redirected_) std::fflush(each.stream);
        // The streams' copies of the write end close; the pump reads the
        // rest and ends.
        for (const Redirected& each : redirected_) {
            _dup2(each.savedDescriptor, _fileno(each.stream));
            _close(each.savedDescriptor);
        }
        redirected_.clear();
        pump_.join();
    }
    if (!shown_ && reason != nullptr) {
        char text[256] = {};
        SystemErrorText(failure_, text, sizeof text);
        *reason = text;
    }
    return shown_;
}

void ConsoleOutput::Pump(HANDLE from, HANDLE console)
{
    std::string pending;
    char chunk[kChunk];
    DWORD read = 0;
    while (ReadFile(from, chunk, sizeof chunk, &read, nullptr)) {
        pending.append(chunk, read);
        const size_t whole = WholeUtf8Length(pending.data(), pending.size());
        Show(console, pending.data(), whole);
        pending.erase(0, whole);
    }
    // A character cut off by the end shows as the replacement character.
    Show(console, pending.data(), pending.size());
}

// Once the console has refused text, the rest is read and dropped, so that
// the streams never wait on a full pipe.
void ConsoleOutput::Show(HANDLE console, const char* bytes, size_t size)
{
    if (!shown_ || size == 0) return;
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    if (units <= 0) return;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), &wide[0], units);
    if (!writer_.Write(console, wide.data(), wide.size())) {
        shown_ = false;
        failure_ = GetLastError();
    }
}
