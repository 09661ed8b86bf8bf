#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// The program's texts in the user's language, for both windows and the
// companion. The English text is the key and the fallback: in an unknown
// language, or for a text a catalog lacks, the English text is shown as it
// stands. Texts from devices and from the system never pass through here.

// Marks an English text where it is written, for the catalogs; it is
// translated where it is shown.
constexpr const char* CatalogText(const char* english)
{
    return english;
}

struct CatalogEntry {
    const char* english;
    const char* translated;
};

// One language's texts, sorted by their English text as bytes.
struct Catalog {
    const char* language; // "de", "fr", "ja"
    const CatalogEntry* entries;
    size_t count;
};

// The catalogs built into the program, from resources/po/.
const std::vector<const Catalog*>& BuiltInCatalogs();

// The first of the user's languages, most wanted first ("de_AT", "fr"),
// that has a catalog, by the whole name or its language part; nullptr
// (English) when none has one, or when English comes first.
const Catalog* ChooseCatalog(const std::vector<std::string>& languages);

// The catalog of the user's language, chosen from the system's settings
// once, when first asked, and kept for the life of the process.
const Catalog* UserCatalog();

// `english` in `catalog` (nullptr: English), or `english` itself.
const char* TranslateIn(const Catalog* catalog, const char* english);

// `english` in the user's language.
const char* Translate(const char* english);

// `pattern` with its places {1}, {2}, … replaced by `values`, in whatever
// order the pattern has them; a place with no value stays as it is.
std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values);

// A text with places, translated first and filled in after, so that no
// value (a device's name, an address) is ever looked up or translated.
std::string TranslateFilled(const char* english, std::initializer_list<std::string> values);

// A message in the user's language: the whole text when the catalog has
// it, else each line that it has (a heading above lines of detail from the
// system keeps the detail as it came).
std::string TranslateLines(const std::string& text);
std::string TranslateLinesIn(const Catalog* catalog, const std::string& text);

// The user's languages as the system has them, most wanted first.
std::vector<std::string> UserLanguages();
