#include "platform/settings_store.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"

namespace {

constexpr const wchar_t* kSettingsKey = L"Software\\Varnel\\Lumora";

void Say(char* reason, size_t size, const char* text)
{
    if (size > 0) std::snprintf(reason, size, "%s", text);
}

void SayError(char* reason, size_t size, const char* what, LONG error)
{
    if (size == 0) return;
    char system[160];
    SystemErrorText(static_cast<unsigned long>(error), system, sizeof system);
    std::snprintf(reason, size, "%s: %s", what, system);
}

// Texts (REG_SZ) under the user's own key, one value per setting; values a
// later version may add are left alone.
class RegistrySettings final : public SettingsStore {
public:
    int ReadText(const char* key, char* value, size_t size) override
    {
        if (size == 0) return 0;
        std::wstring name;
        if (!Utf8ToWide(key, name)) return 0;
        DWORD bytes = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS) {
            return 0;
        }
        std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
            ERROR_SUCCESS) {
            return 0;
        }
        text.back() = L'\0';
        return WideToUtf8Cut(text.data(), value, size);
    }

    int WriteText(const char* key, const char* value, char* reason, size_t reasonSize) override
    {
        std::wstring name;
        std::wstring text;
        if (!Utf8ToWide(key, name) || !Utf8ToWide(value, text)) {
            Say(reason, reasonSize, "the setting is not UTF-8 text");
            return 0;
        }
        HKEY settings = nullptr;
        LONG result =
            RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &settings, nullptr);
        if (result != ERROR_SUCCESS) {
            SayError(reason, reasonSize, "the settings key cannot be opened", result);
            return 0;
        }
        const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        result = RegSetValueExW(settings, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
        RegCloseKey(settings);
        if (result != ERROR_SUCCESS) {
            SayError(reason, reasonSize, "the setting cannot be written", result);
            return 0;
        }
        return 1;
    }
};

} // namespace

SettingsStore& SystemSettingsStore()
{
    static RegistrySettings settings;
    return settings;
}
