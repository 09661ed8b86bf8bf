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

// An entry's English is its key: for a text with a context, the context,
// kContextGlue, then the English, as gettext keys it.
struct CatalogEntry {
    const char* english;
    const char* translated;
};

constexpr char kContextGlue = '\004';

// A text that counts: its key is the singular English; its forms are the
// language's, in the order its plural rule numbers them.
struct CatalogPlural {
    const char* english;
    const char* const* forms;
    size_t count;
};

// One language's texts, each table sorted by its keys as bytes. The plural
// rule is the language's own (its catalog's Plural-Forms), from a count to
// the number of a form; none: English's.
struct Catalog {
    const char* language = ""; // "de", "fr", "ja"
    const CatalogEntry* entries = nullptr;
    size_t count = 0;
    const CatalogPlural* plurals = nullptr;
    size_t pluralCount = 0;
    size_t (*pluralForm)(unsigned long n) = nullptr;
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

// `english` where it means what `context` says ("spoken name"): for an
// English text that stands for two things, each translated on its own.
const char* TranslateAsIn(const Catalog* catalog, const char* context, const char* english);
const char* TranslateAs(const char* context, const char* english);

// The form of a text that counts `n` things in `catalog`'s language: by
// English's rule (one is singular) when there is no catalog or entry.
const char* TranslatePluralIn(const Catalog* catalog, const char* singular, const char* plural, unsigned long n);

// `pattern` with its places {1}, {2}, … replaced by `values`, in whatever
// order the pattern has them; a place with no value stays as it is.
std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values);

// A text with places, translated first and filled in after, so that no
// value (a device's name, an address) is ever looked up or translated.
std::string TranslateFilled(const char* english, std::initializer_list<std::string> values);

// A text that counts `n`, in the form the user's language has for `n`,
// filled in after; `n` itself is usually one of the values.
std::string TranslatePluralFilled(const char* singular, const char* plural, unsigned long n,
                                  std::initializer_list<std::string> values);

// A message in the user's language: the whole text when the catalog has
// it, else each line that it has (a heading above lines of detail from the
// system keeps the detail as it came).
std::string TranslateLines(const std::string& text);
std::string TranslateLinesIn(const Catalog* catalog, const std::string& text);

// The user's languages as the system has them, most wanted first.
std::vector<std::string> UserLanguages();
