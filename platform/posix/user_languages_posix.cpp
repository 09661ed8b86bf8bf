#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/translations.h"

namespace {

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "de_DE.UTF-8@euro" as "de_DE".
std::string WithoutCodeset(const std::string& locale)
{
    return locale.substr(0, locale.find_first_of(".@"));
}

} // namespace

// As gettext reads them: the messages' locale from LC_ALL, LC_MESSAGES or
// LANG; in the C locale English whatever LANGUAGE says, else LANGUAGE's
// list when it has one.
std::vector<std::string> UserLanguages()
{
    std::string locale = Variable("LC_ALL");
    if (locale.empty()) locale = Variable("LC_MESSAGES");
    if (locale.empty()) locale = Variable("LANG");
    const std::string name = WithoutCodeset(locale);
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::vector<std::string> languages;
    const std::string list = Variable("LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        const size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) languages.push_back(WithoutCodeset(list.substr(start, colon - start)));
        start = colon + 1;
    }
    if (languages.empty()) languages.push_back(name);
    return languages;
}
