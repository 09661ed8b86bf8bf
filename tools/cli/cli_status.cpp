#include "tools/cli/cli_status.h"

#include <cstdio>

#include "platform/translations.h"
#include "tools/cli/utf8_text.h"

int Usage(const std::string& reason)
{
    std::fprintf(stderr, "lumora-cli: %s\n%s\n", PrintableText(reason.c_str()).c_str(),
                 Translate("Try 'lumora-cli --help'."));
    return kUsage;
}

int Fail(const std::string& message, int status)
{
    std::fprintf(stderr, "%s\n", TranslateLines(message).c_str());
    return status;
}

int WriteFailed(int status, const char* reason)
{
    if (reason != nullptr && reason[0] != '\0') {
        std::fprintf(stderr, "lumora-cli: %s\n", TranslateFilled("write error: {1}", {reason}).c_str());
    } else {
        std::fprintf(stderr, "lumora-cli: %s\n", Translate("write error"));
    }
    return status == kSuccess ? kFailure : status;
}
