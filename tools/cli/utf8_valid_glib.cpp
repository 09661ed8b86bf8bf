#include "tools/cli/utf8_text.h"

#include <glib.h>

std::string ValidUtf8(const char* text)
{
    gchar* valid = g_utf8_make_valid(text, -1);
    std::string result(valid);
    g_free(valid);
    return result;
}
