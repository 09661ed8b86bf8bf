#include <windows.h>

#include <string>
#include <vector>

#include "platform/translations.h"

// The language of the user's interface, as Windows has it ("de", "ja").
std::vector<std::string> UserLanguages()
{
    char language[16] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof language) == 0) return {};
    return {language};
}
