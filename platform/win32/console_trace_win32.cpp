#include "platform/console_trace.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace {

// The console the program was started from, if any: standard output when it
// is one, else standard error. Lines never go to a file or pipe, and a
// program started without a console writes nothing.
HANDLE ConsoleHandle()
{
    for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
        const HANDLE handle = GetStdHandle(which);
        DWORD mode = 0;
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) return handle;
    }
    return nullptr;
}

class Win32ConsoleTrace final : public ConsoleTrace {
public:
    void Write(const char* line) override
    {
        const HANDLE console = ConsoleHandle();
        if (console == nullptr) return;
        std::wstring wide;
        if (!Utf8ToWide(line, wide)) return;
        DWORD written = 0;
        WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }
};

} // namespace

ConsoleTrace& SystemConsoleTrace()
{
    static Win32ConsoleTrace trace;
    return trace;
}
