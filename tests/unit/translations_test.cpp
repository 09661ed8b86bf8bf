#include "platform/translations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Compiled from tests/unit/plural_catalogs/ as the program's catalogs are.
const std::vector<const Catalog*>& PluralTestCatalogs();

namespace {

const Catalog* TestCatalog(const char* language)
{
    for (const Catalog* catalog : PluralTestCatalogs()) {
        if (std::string(catalog->language) == language) return catalog;
    }
    return nullptr;
}

const CatalogEntry kEntries[] = {
    {"Cancel", "Abbrechen"},
    {"Line one", "Zeile eins"},
    {"Line one\nLine two", "Zeilen eins und zwei"},
    {"No device can be found through these local addresses:", "Über diese lokalen Adressen ist kein Gerät zu finden:"},
    {"Searching through {1}\u2026", "Suche über {1} \u2026"},
    {"{1} and {2}", "{1} und {2}"},
};
const Catalog kGerman{"de", kEntries, sizeof kEntries / sizeof kEntries[0]};

// The English text is the key and the fallback, byte for byte.
TEST(TranslationsTest, AKnownTextIsTranslatedAndAnyOtherStaysAsWritten)
{
    EXPECT_STREQ(TranslateIn(&kGerman, "Cancel"), "Abbrechen");
    const char* unknown = "Refresh";
    EXPECT_EQ(TranslateIn(&kGerman, unknown), unknown);
    EXPECT_EQ(TranslateIn(nullptr, unknown), unknown);
    EXPECT_STREQ(TranslateIn(&kGerman, ""), "");
    EXPECT_STREQ(TranslateIn(&kGerman, "cancel"), "cancel");
}

TEST(TranslationsTest, PlacesAreFilledInWhateverOrderThePatternHasThem)
{
    struct Case {
        const char* pattern;
        std::vector<std::string> values;
        const char* filled;
    };
    const Case cases[] = {
        {"{1} and {2}", {"a", "b"}, "a and b"},
        {"{2} vor {1}", {"a", "b"}, "b vor a"},
        {"{1}{1}", {"x"}, "xx"},
        {"{3} stays, {0} too, {x} and {", {"a"}, "{3} stays, {0} too, {x} and {"},
        // A value is never read as a pattern.
        {"device {1}", {"{1}"}, "device {1}"},
        {"no places", {"a"}, "no places"},
    };
    for (const Case& c : cases) {
        std::string filled;
        if (c.values.size() == 1) {
            filled = FillIn(c.pattern, {c.values[0]});
        } else {
            filled = FillIn(c.pattern, {c.values[0], c.values[1]});
        }
        EXPECT_EQ(filled, c.filled) << c.pattern;
    }
}

// A message box's text: the whole text when the catalog has it, else line
// by line, a line it lacks (the system's detail) kept as it came.
TEST(TranslationsTest, AMessageIsTranslatedWholeFirstThenLineByLine)
{
    struct Case {
        const char* text;
        const char* translated;
    };
    const Case cases[] = {
        {"Line one\nLine two", "Zeilen eins und zwei"},
        {"Line one\nLine three", "Zeile eins\nLine three"},
        {"Cancel\n\nCancel", "Abbrechen\n\nAbbrechen"},
        {"Cancel\n", "Abbrechen\n"},
        {"\nCancel", "\nAbbrechen"},
        {"Refresh", "Refresh"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslateLinesIn(&kGerman, c.text), c.translated) << c.text;
        EXPECT_EQ(TranslateLinesIn(nullptr, c.text), c.text);
    }
}

TEST(TranslationsTest, TheFirstLanguageWithACatalogWinsUnlessEnglishComesFirst)
{
    const std::vector<const Catalog*>& built = BuiltInCatalogs();
    ASSERT_FALSE(built.empty());
    const Catalog* german = nullptr;
    for (const Catalog* catalog : built) {
        if (std::string(catalog->language) == "de") german = catalog;
    }
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(ChooseCatalog({"de_AT"}), german);
    EXPECT_EQ(ChooseCatalog({"eo", "de"}), german);
    EXPECT_EQ(ChooseCatalog({"en_GB", "de"}), nullptr);
    EXPECT_EQ(ChooseCatalog({"eo"}), nullptr);
    EXPECT_EQ(ChooseCatalog({}), nullptr);
}

// Each language's form for a count comes from its catalog's own rule; English
// (no catalog, or a text the catalog lacks) has one singular. Polish shows
// a rule that reads the last digits: 2-4 and 22-24 take one form, 5-21,
// 12-14 and 25 another.
TEST(TranslationsTest, ACountingTextTakesTheFormItsLanguageRuleNames)
{
    const char* singular = "{1} file";
    const char* plural = "{1} files";
    struct Case {
        const char* language; // nullptr: English
        unsigned long n;
        const char* form;
    };
    const Case cases[] = {
        {nullptr, 0, "{1} files"},    {nullptr, 1, "{1} file"},     {nullptr, 2, "{1} files"},
        {"de", 0, "{1} Dateien"},     {"de", 1, "{1} Datei"},       {"de", 21, "{1} Dateien"},
        {"ja", 1, "ファイル {1} 個"}, {"ja", 7, "ファイル {1} 個"}, {"pl", 0, "{1} plików"},
        {"pl", 1, "{1} plik"},        {"pl", 2, "{1} pliki"},       {"pl", 4, "{1} pliki"},
        {"pl", 5, "{1} plików"},      {"pl", 12, "{1} plików"},     {"pl", 14, "{1} plików"},
        {"pl", 21, "{1} plików"},     {"pl", 22, "{1} pliki"},      {"pl", 25, "{1} plików"},
        {"pl", 104, "{1} pliki"},     {"pl", 112, "{1} plików"},
    };
    for (const Case& c : cases) {
        const Catalog* catalog = c.language != nullptr ? TestCatalog(c.language) : nullptr;
        ASSERT_EQ(catalog == nullptr, c.language == nullptr) << c.language;
        EXPECT_STREQ(TranslatePluralIn(catalog, singular, plural, c.n), c.form)
            << (c.language != nullptr ? c.language : "en") << " " << c.n;
    }
    // A counting text the catalog lacks is English, by English's rule.
    EXPECT_STREQ(TranslatePluralIn(TestCatalog("pl"), "{1} folder", "{1} folders", 1), "{1} folder");
    EXPECT_STREQ(TranslatePluralIn(TestCatalog("pl"), "{1} folder", "{1} folders", 2), "{1} folders");
}

// One English text in two meanings is two entries: the context picks one,
// and no context picks the other, never the context's.
TEST(TranslationsTest, AContextPicksItsOwnTranslationOfTheSameEnglish)
{
    const Catalog* german = TestCatalog("de");
    ASSERT_NE(german, nullptr);
    EXPECT_STREQ(TranslateIn(german, "Network Storage Device"), "Netzwerkspeicher");
    EXPECT_STREQ(TranslateAsIn(german, "spoken name", "Network Storage Device"), "Netzwerkspeichergeräte");
    EXPECT_STREQ(TranslateAsIn(german, "menu", "Network Storage Device"), "Network Storage Device");
    EXPECT_STREQ(TranslateAsIn(nullptr, "spoken name", "Network Storage Device"), "Network Storage Device");
    EXPECT_STREQ(TranslateIn(german, "spoken name"), "spoken name");
}

} // namespace
