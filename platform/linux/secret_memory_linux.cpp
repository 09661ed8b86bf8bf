#include "platform/secret_memory.h"

#include <cstring>
#include <sys/prctl.h>

void WipeSecret(void* data, size_t size)
{
    if (data != nullptr) explicit_bzero(data, size);
}

void KeepMemoryOutOfDumps()
{
    // No core file, and the user's other processes can neither trace this
    // one nor read its memory. A program we start is dumpable again after
    // its exec.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}
