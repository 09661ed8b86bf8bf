#include "platform/secret_memory.h"

#include <windows.h>

void WipeSecret(void* data, size_t size)
{
    if (data != nullptr) SecureZeroMemory(data, size);
}

// Windows has no switch of a process's own that keeps it out of crash
// dumps; the dumps it writes belong to the same user and the administrators.
void KeepMemoryOutOfDumps() {}
