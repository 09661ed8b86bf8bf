// A later start of the program as its guard sees it, in a process of its
// own: the guard named on the command line hands over, and the exit status
// tells how (SingleInstance::Start as a number).
#include <windows.h>

#include <cwchar>

#include "ui/win32/single_instance.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: lumora_later_start GUARD-NAME\n");
        return 100;
    }
    SingleInstance guard(argv[1], [] {});
    return static_cast<int>(guard.HandOver());
}
