#include <glib.h>

#include <cstring>

#include "platform/name_case.h"

// GLib's case folding, which GVfs applies to share names too: one mount
// serves both spellings.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    if (!g_utf8_validate(a, -1, nullptr) || !g_utf8_validate(b, -1, nullptr)) {
        return g_ascii_strcasecmp(a, b) == 0;
    }
    gchar* foldedA = g_utf8_casefold(a, -1);
    gchar* foldedB = g_utf8_casefold(b, -1);
    const bool same = std::strcmp(foldedA, foldedB) == 0;
    g_free(foldedA);
    g_free(foldedB);
    return same;
}
