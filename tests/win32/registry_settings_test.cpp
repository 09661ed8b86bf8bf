#include "platform/settings_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr const wchar_t* kKey = L"Software\\Varnel\\Lumora";

// Each test has a value of its own, named after it, removed after it: the
// tests may run at once in one prefix.
class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = std::string("test.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        wideName.assign(name.begin(), name.end());
    }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, wideName.c_str()); }

    static std::wstring RawValue(const wchar_t* valueName)
    {
        wchar_t text[128] = {};
        DWORD bytes = sizeof text;
        DWORD type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, valueName, RRF_RT_ANY, &type, text, &bytes) != ERROR_SUCCESS) {
            return L"<none>";
        }
        return type == REG_SZ ? std::wstring(text) : L"<not a text>";
    }

    SettingsStore& settings = SystemSettingsStore();
    std::string name;
    std::wstring wideName;
};

TEST_F(RegistrySettingsTest, ATextWrittenIsReadBackFromTheUsersKey)
{
    char reason[128] = {};
    ASSERT_EQ(settings.WriteText(name.c_str(),
                                 "Gr\xc3\xbc\xc3\x9f"
                                 "e 1",
                                 reason, sizeof reason),
              1)
        << reason;
    EXPECT_EQ(RawValue(wideName.c_str()), L"Gr\u00fc\u00dfe 1");
    char value[64] = {};
    ASSERT_EQ(settings.ReadText(name.c_str(), value, sizeof value), 1);
    EXPECT_STREQ(value,
                 "Gr\xc3\xbc\xc3\x9f"
                 "e 1");

    ASSERT_EQ(settings.WriteText(name.c_str(), "", reason, sizeof reason), 1) << reason;
    std::snprintf(value, sizeof value, "stale");
    ASSERT_EQ(settings.ReadText(name.c_str(), value, sizeof value), 1);
    EXPECT_STREQ(value, "");
}

TEST_F(RegistrySettingsTest, AMissingValueLeavesTheDefault)
{
    char value[16] = "default";
    EXPECT_EQ(settings.ReadText(name.c_str(), value, sizeof value), 0);
    EXPECT_STREQ(value, "default");
}

TEST_F(RegistrySettingsTest, AValueThatIsNotATextIsNoValue)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD number = 7;
    RegSetValueExW(key, wideName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
    char value[16] = "default";
    EXPECT_EQ(settings.ReadText(name.c_str(), value, sizeof value), 0);
}

TEST_F(RegistrySettingsTest, ALongTextIsCutToFitButNeverInsideACharacter)
{
    char reason[128] = {};
    ASSERT_EQ(settings.WriteText(name.c_str(),
                                 "Gr\xc3\xbc\xc3\x9f"
                                 "e",
                                 reason, sizeof reason),
              1)
        << reason;
    const struct {
        size_t size;
        const char* expected;
    } cases[] = {{5, "Gr\xc3\xbc"}, {4, "Gr"}, {3, "Gr"}, {6, "Gr\xc3\xbc"}, {7, "Gr\xc3\xbc\xc3\x9f"}};
    for (const auto& c : cases) {
        char value[16] = {};
        ASSERT_EQ(settings.ReadText(name.c_str(), value, c.size), 1) << c.size;
        EXPECT_STREQ(value, c.expected) << c.size;
    }
}

} // namespace
