// Exits with what this process's own token says of its elevation, 0 or 1: a
// test starts it with each half of a split token.

#include <windows.h>

#include "platform/win32/token_elevation.h"

int main()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 2;
    const int elevated = IsFullHalfOfSplitToken(token);
    CloseHandle(token);
    return elevated;
}
