#pragma once

#include <cstddef>
#include <cstdint>

// Facts about the system the program runs on, as the login dialog, the
// drive mapping and the window's notices need them.

// The four numbers of the classic Windows version query.
struct WindowsVersionNumbers {
    uint32_t platformId;
    uint32_t major;
    uint32_t minor;
    uint32_t build;
};

class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    // 1 with the numbers on Windows; 0 where there is no Windows version.
    virtual int WindowsVersion(WindowsVersionNumbers& version) = 0;
    // The login name of the user the program runs as; 0 when it cannot be had.
    virtual int LogonName(char* name, size_t size) = 0;
    // 1 when the program runs with an administrator's full token, split
    // from the user's own session (drives mapped there are not the user's);
    // 0 otherwise, and where no such split exists.
    virtual int IsElevated() = 0;
};

SystemFacts& SystemFactsOfThisSystem();
