#include "platform/translations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

} // namespace
