#pragma once

#include <string>
#include <vector>

#include "tools/devsim/sim_device.h"

struct SimOptions {
    std::vector<SimDevice> devices;
    std::string interfaceAddress; // the local address replies leave through
    bool replyUnicast = false;    // to the requester's address instead of the group
    int copies = 1;               // each reply sent this many times
    int delayMilliseconds = 0;
    int foreignBurst = 0; // foreign discovery replies played before each answer
    int httpPort = 0;     // 0: no web page
    std::string logPath;
};

// Parses the command line. On an error, returns false with a reason.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);

extern const char* const kSimHelp;
