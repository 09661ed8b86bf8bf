#include "platform/win32/locale_name.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> Subtags(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t dash = std::min(name.find('-', start), name.size());
        parts.push_back(name.substr(start, dash - start));
        start = dash + 1;
    }
    return parts;
}

// "BR", "TW", or a region by number ("419", Latin America).
bool IsRegion(const std::string& subtag)
{
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return (subtag.size() == 2 && std::all_of(subtag.begin(), subtag.end(), letter)) ||
           (subtag.size() == 3 && std::all_of(subtag.begin(), subtag.end(), digit));
}

} // namespace

std::string CatalogNameOfLocale(const std::string& localeName)
{
    // An alternative sort order follows the name after '_'.
    const std::vector<std::string> subtags = Subtags(localeName.substr(0, localeName.find('_')));
    const std::string& language = subtags.front();
    if (language.empty()) return {};
    for (size_t i = 1; i < subtags.size(); ++i) {
        if (IsRegion(subtags[i])) return language + "_" + subtags[i];
    }
    return language;
}
