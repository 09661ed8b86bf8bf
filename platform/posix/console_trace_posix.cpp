#include "platform/console_trace.h"

#include <unistd.h>

#include <cstdio>

namespace {

// The console is the terminal the program was started from, if any: standard
// output when it is one, else standard error. Lines never go to a file or pipe.
class PosixConsoleTrace final : public ConsoleTrace {
public:
    void Write(const char* line) override
    {
        FILE* console = isatty(STDOUT_FILENO) ? stdout : isatty(STDERR_FILENO) ? stderr : nullptr;
        if (console == nullptr) return;
        std::fputs(line, console);
        std::fflush(console);
    }
};

} // namespace

ConsoleTrace& SystemConsoleTrace()
{
    static PosixConsoleTrace trace;
    return trace;
}
