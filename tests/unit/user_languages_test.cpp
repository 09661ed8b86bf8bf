#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/translations.h"

namespace {

// As gettext reads the environment: LANGUAGE's list unless the messages'
// locale is C or POSIX, which mean English.
TEST(TranslationsTest, TheUsersLanguagesComeFromTheLocaleAndLanguage)
{
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> languages;
    };
    const Case cases[] = {
        {"", "", "", "de_DE.UTF-8", {"de_DE"}},
        {"fr:de", "", "", "de_DE.UTF-8", {"fr", "de"}},
        {"fr:de", "", "", "C", {}},
        {"fr", "", "", "C.UTF-8", {}},
        {"fr:de", "", "POSIX", "de_DE.UTF-8", {}},
        {"", "ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", {"ja_JP"}},
        {"", "", "de_CH.UTF-8@euro", "fr_FR.UTF-8", {"de_CH"}},
        {"", "", "", "", {}},
    };
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<const char*> saved;
    for (const char* name : names) saved.push_back(std::getenv(name));
    std::vector<std::string> kept;
    for (const char* value : saved) kept.emplace_back(value != nullptr ? value : "");
    for (const Case& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 4; ++i) setenv(names[i], values[i], 1);
        EXPECT_EQ(UserLanguages(), c.languages) << c.language << " / " << c.lang;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (saved[i] != nullptr) {
            setenv(names[i], kept[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

} // namespace
