#pragma once

#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/translations.h"
#include "protocol/selection_context.h"

// The administrator credentials tried before the user is asked: a setting
// of the program, by default the user "admin" with an empty password. The
// user name is a setting; the password lives in the desktop's keyring.
constexpr const char* kAdminUserKey = "admin-user";
constexpr const char* kAdminPasswordSecret = "default administrator password";

// A value longer than the device's field is refused, never cut: a cut one
// would reach the device as another name or password than the one set.
constexpr const char* kAdminUserTooLongText = CatalogText(
    "The default administrator user name (the setting admin-user) has more than 16 bytes; "
    "a device takes at most 16. Set a shorter one.");
constexpr const char* kAdminPasswordTooLongText = CatalogText(
    "The kept default administrator password has more than 16 bytes; a device takes at most 16. "
    "Set a shorter one with lumora-cli admin-password set.");

struct AdminCredentials {
    char userName[kCredentialSize];
    char password[kCredentialSize];
};

// Only the user name, from the settings; the keyring is not asked. 1, or 0
// with `refusal` set when the setting is too long (the name is then empty).
int DefaultAdminUserName(SettingsStore& settings, char (&userName)[kCredentialSize], const char** refusal);

// The user name and the password. 1, or 0 with `refusal` set when one of
// them is too long (both fields are then empty). A keyring that cannot be
// reached gives the empty password.
int DefaultAdminCredentials(SettingsStore& settings, SecretStore& secrets, AdminCredentials& credentials,
                            const char** refusal);
