#include "lan/admin_credentials.h"

#include "protocol/bounded_text.h"

AdminCredentials DefaultAdminCredentials(SettingsStore& settings, SecretStore& secrets)
{
    AdminCredentials credentials{};
    CopyTextField(credentials.userName, "admin");
    CopyTextField(credentials.password, "");

    char text[256] = {};
    if (settings.ReadText(kAdminUserKey, text, sizeof text)) CopyTextField(credentials.userName, text);
    if (secrets.Lookup(kAdminPasswordSecret, text, sizeof text).status == SecretStatus::Found) {
        CopyTextField(credentials.password, text);
    }
    // The secret stays no longer than needed.
    volatile char* wipe = text;
    for (size_t i = 0; i < sizeof text; ++i) wipe[i] = '\0';
    return credentials;
}
