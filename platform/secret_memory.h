#pragma once

#include <cstddef>

// Passwords pass through the program's memory on their way to a device or a
// share; these keep them from outliving their use.

// Zeroes `size` bytes at `data` with a store the compiler may not leave out,
// even when nothing reads the bytes afterwards.
void WipeSecret(void* data, size_t size);

template <size_t N>
void WipeSecret(char (&field)[N])
{
    WipeSecret(field, N);
}

// Keeps the process's memory out of core dumps and out of reach of other
// processes' debuggers for the rest of the run. Where the system has no
// such switch for a process of its own, nothing changes.
void KeepMemoryOutOfDumps();
