#include "platform/translations.h"

#include <algorithm>
#include <cstring>

const Catalog* ChooseCatalog(const std::vector<std::string>& languages)
{
    const std::vector<const Catalog*>& catalogs = BuiltInCatalogs();
    const auto named = [&catalogs](const std::string& name) -> const Catalog* {
        for (const Catalog* catalog : catalogs) {
            if (name == catalog->language) return catalog;
        }
        return nullptr;
    };
    for (const std::string& language : languages) {
        const std::string base = language.substr(0, language.find('_'));
        if (base == "en") return nullptr;
        if (const Catalog* whole = named(language)) return whole;
        if (const Catalog* part = named(base)) return part;
    }
    return nullptr;
}

const Catalog* UserCatalog()
{
    static const Catalog* const chosen = ChooseCatalog(UserLanguages());
    return chosen;
}

namespace {

// The entry of `table` whose key is `key`, or nullptr; the table sorted by
// its keys as bytes.
template <typename Entry>
const Entry* Find(const Entry* table, size_t count, const char* key)
{
    const Entry* end = table + count;
    const Entry* found = std::lower_bound(
        table, end, key, [](const Entry& entry, const char* wanted) { return std::strcmp(entry.english, wanted) < 0; });
    return found != end && std::strcmp(found->english, key) == 0 ? found : nullptr;
}

std::string ContextKey(const char* context, const char* english)
{
    return std::string(context) + kContextGlue + english;
}

} // namespace

const char* TranslateIn(const Catalog* catalog, const char* english)
{
    if (catalog == nullptr || english == nullptr || english[0] == '\0') return english;
    const CatalogEntry* found = Find(catalog->entries, catalog->count, english);
    return found != nullptr ? found->translated : english;
}

const char* Translate(const char* english)
{
    return TranslateIn(UserCatalog(), english);
}

const char* TranslateAsIn(const Catalog* catalog, const char* context, const char* english)
{
    if (catalog == nullptr || english == nullptr || english[0] == '\0') return english;
    if (context == nullptr) return TranslateIn(catalog, english);
    const CatalogEntry* found = Find(catalog->entries, catalog->count, ContextKey(context, english).c_str());
    return found != nullptr ? found->translated : english;
}

const char* TranslateAs(const char* context, const char* english)
{
    return TranslateAsIn(UserCatalog(), context, english);
}

const char* TranslatePluralIn(const Catalog* catalog, const char* singular, const char* plural, unsigned long n)
{
    const char* english = n == 1 ? singular : plural;
    if (catalog == nullptr || catalog->plurals == nullptr || catalog->pluralForm == nullptr) return english;
    const CatalogPlural* found = Find(catalog->plurals, catalog->pluralCount, singular);
    if (found == nullptr) return english;
    const size_t form = catalog->pluralForm(n);
    // A rule that names a form the entry lacks is the catalog's fault; the
    // English is still right.
    return form < found->count ? found->forms[form] : english;
}

std::string FillIn(const std::string& pattern, std::initializer_list<std::string> values)
{
    std::string text;
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('{', at);
        if (open == std::string::npos) break;
        const size_t close = pattern.find('}', open);
        size_t index = 0;
        bool place = close != std::string::npos && close > open + 1 && close - open <= 3;
        for (size_t i = open + 1; place && i < close; ++i) {
            place = pattern[i] >= '0' && pattern[i] <= '9';
            index = index * 10 + static_cast<size_t>(pattern[i] - '0');
        }
        place = place && index >= 1 && index <= values.size();
        text.append(pattern, at, open - at);
        if (place) {
            text += *(values.begin() + (index - 1));
            at = close + 1;
        } else {
            text += '{';
            at = open + 1;
        }
    }
    text.append(pattern, at, std::string::npos);
    return text;
}

std::string TranslateFilled(const char* english, std::initializer_list<std::string> values)
{
    return FillIn(Translate(english), values);
}

std::string TranslatePluralFilled(const char* singular, const char* plural, unsigned long n,
                                  std::initializer_list<std::string> values)
{
    return FillIn(TranslatePluralIn(UserCatalog(), singular, plural, n), values);
}

std::string TranslateLines(const std::string& text)
{
    return TranslateLinesIn(UserCatalog(), text);
}

std::string TranslateLinesIn(const Catalog* catalog, const std::string& text)
{
    const char* whole = TranslateIn(catalog, text.c_str());
    if (whole != text.c_str()) return whole;
    std::string translated;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        translated += TranslateIn(catalog, text.substr(start, end - start).c_str());
        if (end == text.size()) break;
        translated += '\n';
        start = end + 1;
    }
    return translated;
}
