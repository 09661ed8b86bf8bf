#include <windows.h>

#include <string>
#include <vector>

#include "platform/translations.h"
#include "platform/win32/locale_name.h"

// The language of the user's interface, as Windows has it, with its region
// ("pt_BR", "de_DE"), so that a regional catalog can be chosen; the catalogs'
// choice falls back to the language part. Only the language where the
// system gives no whole name.
std::vector<std::string> UserLanguages()
{
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetLocaleInfoA(locale, LOCALE_SNAME, name, sizeof name) != 0) {
        const std::string catalogName = CatalogNameOfLocale(name);
        if (!catalogName.empty()) return {catalogName};
    }
    char language[16] = {};
    if (GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof language) == 0) return {};
    return {language};
}
