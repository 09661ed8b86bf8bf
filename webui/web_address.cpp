/*
 * Turns an ssl answer and an IP text into a URL, and starts a browser or, failing that, the URL
 * opener on it.
 */
#include "webui/web_address.h"

#include <cstdio>
#include <cstring>

#include "platform/program_launcher.h"

bool UsesHttps(const char* ssl)
{
    return std::strchr(ssl, '1') != nullptr;
}

int FormatWebAddress(const char* ssl, const char* ipText, char* url, size_t size)
{
    if (size == 0) return 0;
    const int length = std::snprintf(url, size, "%s://%s", UsesHttps(ssl) ? "https" : "http", ipText);
    // snprintf's length leaves out the terminator, so a length equal to `size` is already a
    // truncated address.
    if (length < 0 || static_cast<size_t>(length) >= size) {
        url[0] = '\0';
        return 0;
    }
    return 1;
}

int StartBrowserAt(ProgramLauncher& launcher, const char* url)
{
    if (launcher.StartDefaultBrowser(url) != 0) return 1;
    return launcher.StartUrlOpener(url);
}
