#include <gtest/gtest.h>

#include <string>

#include "platform/translations.h"
#include "platform/win32/locale_name.h"

namespace {

// Windows' names of the user's locale as the catalogs name languages: the
// region kept for a regional catalog, a script and a sort order left out.
TEST(LocaleNames, AWindowsLocaleNameIsTheCatalogsLanguageWithItsRegion)
{
    const struct {
        const char* windows;
        const char* catalog;
    } cases[] = {
        {"pt-BR", "pt_BR"}, {"zh-TW", "zh_TW"}, {"zh-Hant-TW", "zh_TW"},   {"de-DE", "de_DE"}, {"es-419", "es_419"},
        {"ja", "ja"},       {"sr-Latn", "sr"},  {"de-DE_phoneb", "de_DE"}, {"", ""},           {"-DE", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CatalogNameOfLocale(c.windows), c.catalog) << c.windows;
}

// The catalog chosen for such a name: a regional one first, else the
// language's, else none (English, "" here).
TEST(LocaleNames, TheCatalogOfARegionalNameFallsBackToItsLanguage)
{
    const struct {
        const char* windows;
        const char* language;
    } cases[] = {
        {"de-AT", "de"},
        {"fr-CA", "fr"},
        {"ja-JP", "ja"},
        // A region with a catalog of its own takes it; one without takes none.
        {"pt-BR", "pt_BR"},
        {"pt-PT", ""},
        {"zh-CN", "zh_CN"},
        {"zh-TW", "zh_TW"},
        {"en-US", ""},
    };
    for (const auto& c : cases) {
        const Catalog* catalog = ChooseCatalog({CatalogNameOfLocale(c.windows)});
        EXPECT_EQ(std::string(catalog != nullptr ? catalog->language : ""), c.language) << c.windows;
    }
}

} // namespace
