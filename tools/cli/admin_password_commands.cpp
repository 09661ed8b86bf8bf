#include "tools/cli/admin_password_commands.h"

#include <cstdio>

#include "lan/admin_credentials.h"
#include "platform/secret_memory.h"
#include "platform/secret_store.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/command_help.h"
#include "tools/cli/password_input.h"

namespace {

int Set()
{
    char password[kCredentialSize] = {};
    const PasswordRead read = ReadPassword("Default administrator password: ", password, sizeof password);
    if (read == PasswordRead::kMissing) return Fail("No password was given.");
    if (read == PasswordRead::kTooLong) {
        WipeSecret(password);
        return Fail("An administrator password has at most 16 characters.");
    }
    const SecretOutcome outcome = SystemSecretStore().Store(kAdminPasswordSecret, password);
    WipeSecret(password);
    if (outcome.status != SecretStatus::Found) {
        return Fail(std::string("The default administrator password cannot be kept: ") + outcome.reason + ".");
    }
    std::printf("The default administrator password is kept in the keyring.\n");
    return kSuccess;
}

int Forget()
{
    const SecretOutcome outcome = SystemSecretStore().Clear(kAdminPasswordSecret);
    if (outcome.status == SecretStatus::Failed) {
        return Fail(std::string("The keyring cannot be changed: ") + outcome.reason + ".");
    }
    std::printf(outcome.status == SecretStatus::Found
                    ? "The default administrator password is forgotten: it is empty again.\n"
                    : "No default administrator password was kept: it is empty.\n");
    return kSuccess;
}

} // namespace

int RunAdminPasswordCommand(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--help" || word == "-h") {
            PrintCommandHelp(stdout, "admin-password");
            return kSuccess;
        }
    }
    if (words.size() != 1) return Usage("admin-password takes one of: set, forget");
    if (words[0] == "set") return Set();
    if (words[0] == "forget") return Forget();
    return Usage("unknown admin-password command: " + words[0]);
}
