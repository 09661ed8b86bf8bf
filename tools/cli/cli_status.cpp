#include "tools/cli/cli_status.h"

#include <cstdio>

int Usage(const std::string& reason)
{
    std::fprintf(stderr, "lumora-cli: %s\nTry 'lumora-cli --help'.\n", reason.c_str());
    return kUsage;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return kFailure;
}
