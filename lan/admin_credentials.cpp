#include "lan/admin_credentials.h"

#include <cstring>

#include "platform/secret_memory.h"
#include "protocol/bounded_text.h"

namespace {

// Room for values longer than a field, so that a long one is seen as such.
constexpr size_t kReadSize = 256;

bool Fits(const char* text)
{
    return std::strlen(text) < static_cast<size_t>(kCredentialSize);
}

} // namespace

int DefaultAdminUserName(SettingsStore& settings, char (&userName)[kCredentialSize], const char** refusal)
{
    char text[kReadSize] = "admin";
    if (settings.ReadText(kAdminUserKey, text, sizeof text) == 0) CopyTextField(text, "admin");
    if (!Fits(text)) {
        CopyTextField(userName, "");
        *refusal = kAdminUserTooLongText;
        return 0;
    }
    CopyTextField(userName, text);
    return 1;
}

int DefaultAdminCredentials(SettingsStore& settings, SecretStore& secrets, AdminCredentials& credentials,
                            const char** refusal)
{
    credentials = AdminCredentials{};
    if (DefaultAdminUserName(settings, credentials.userName, refusal) == 0) return 0;

    char text[kReadSize] = {};
    const bool found = secrets.Lookup(kAdminPasswordSecret, text, sizeof text).status == SecretStatus::Found;
    const bool fits = Fits(text);
    if (found && fits) CopyTextField(credentials.password, text);
    // The secret stays no longer than needed.
    WipeSecret(text);
    if (!found || fits) return 1;
    credentials = AdminCredentials{};
    *refusal = kAdminPasswordTooLongText;
    return 0;
}
