#include "tools/win32-path/environment_path.h"

#include <vector>

namespace {

// Only a write makes the key where it is missing.
HKEY OpenEnvironment(PathScope scope, REGSAM access, bool create, LONG& error)
{
    const HKEY root = scope == PathScope::AllUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const wchar_t* name = scope == PathScope::AllUsers
                              ? L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"
                              : L"Environment";
    HKEY key = nullptr;
    error = create ? RegCreateKeyExW(root, name, 0, nullptr, 0, access, nullptr, &key, nullptr)
                   : RegOpenKeyExW(root, name, 0, access, &key);
    return error == ERROR_SUCCESS ? key : nullptr;
}

} // namespace

bool ReadPathValue(PathScope scope, PathValue& value, LONG& error)
{
    value = PathValue();
    const HKEY key = OpenEnvironment(scope, KEY_QUERY_VALUE, false, error);
    if (error == ERROR_FILE_NOT_FOUND) {
        error = ERROR_SUCCESS;
        return true;
    }
    if (key == nullptr) return false;
    // The value may grow between the size query and the read; ask again then.
    std::vector<wchar_t> data;
    DWORD bytes = 0;
    error = RegQueryValueExW(key, L"PATH", nullptr, &value.type, nullptr, &bytes);
    for (int tries = 0; error == ERROR_SUCCESS || error == ERROR_MORE_DATA; ++tries) {
        data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        error = RegQueryValueExW(key, L"PATH", nullptr, &value.type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (error != ERROR_MORE_DATA || tries == 3) break;
    }
    RegCloseKey(key);
    if (error == ERROR_FILE_NOT_FOUND) {
        value = PathValue();
        error = ERROR_SUCCESS;
        return true;
    }
    if (error != ERROR_SUCCESS) return false;
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    value.exists = true;
    value.text.assign(data.data(), bytes / sizeof(wchar_t));
    while (!value.text.empty() && value.text.back() == L'\0') value.text.pop_back();
    return true;
}

bool WritePathValue(PathScope scope, const PathValue& value, LONG& error)
{
    const HKEY key = OpenEnvironment(scope, KEY_SET_VALUE, true, error);
    if (key == nullptr) return false;
    const auto bytes = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
    error = RegSetValueExW(key, L"PATH", 0, value.type, reinterpret_cast<const BYTE*>(value.text.c_str()), bytes);
    RegCloseKey(key);
    return error == ERROR_SUCCESS;
}

bool DeletePathValue(PathScope scope, LONG& error)
{
    const HKEY key = OpenEnvironment(scope, KEY_SET_VALUE, false, error);
    if (key == nullptr) {
        if (error == ERROR_FILE_NOT_FOUND) error = ERROR_SUCCESS;
        return error == ERROR_SUCCESS;
    }
    error = RegDeleteValueW(key, L"PATH");
    RegCloseKey(key);
    if (error == ERROR_FILE_NOT_FOUND) error = ERROR_SUCCESS;
    return error == ERROR_SUCCESS;
}

void AnnounceEnvironmentChange()
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG,
                        5000, &ignored);
}
