#pragma once

#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "protocol/selection_context.h"

// The administrator credentials tried before the user is asked: a setting
// of the program, by default the user "admin" with an empty password. The
// user name is a setting; the password lives in the desktop's keyring.
constexpr const char* kAdminUserKey = "admin-user";
constexpr const char* kAdminPasswordSecret = "default administrator password";

struct AdminCredentials {
    char userName[kCredentialSize];
    char password[kCredentialSize];
};

AdminCredentials DefaultAdminCredentials(SettingsStore& settings, SecretStore& secrets);
