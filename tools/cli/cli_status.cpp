#include "tools/cli/cli_status.h"

#include <cstdio>

#include "tools/cli/utf8_text.h"

int Usage(const std::string& reason)
{
    std::fprintf(stderr, "lumora-cli: %s\nTry 'lumora-cli --help'.\n", PrintableText(reason.c_str()).c_str());
    return kUsage;
}

int Fail(const std::string& message, int status)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
