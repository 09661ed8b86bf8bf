#include "tools/cli/admin_password_commands.h"

#include <cstdio>

#include "lan/admin_credentials.h"
#include "platform/secret_memory.h"
#include "platform/translations.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/command_help.h"
#include "tools/cli/password_input.h"

namespace {

int Set(const CliServices& services)
{
    char password[kCredentialSize] = {};
    const PasswordRead read =
        services.passwords.Read(Translate("Default administrator password: "), password, sizeof password);
    if (read == PasswordRead::kMissing) return Fail(CatalogText("No password was given."));
    if (read == PasswordRead::kNoPrompt) return kFailure;
    if (read == PasswordRead::kTooLong) {
        WipeSecret(password);
        return Fail(CatalogText("An administrator password has at most 16 bytes."));
    }
    const SecretOutcome outcome = services.secrets.Store(kAdminPasswordSecret, password);
    WipeSecret(password);
    if (outcome.status != SecretStatus::Found) {
        return Fail(TranslateFilled("The default administrator password cannot be kept: {1}.", {outcome.reason}));
    }
    std::printf("%s\n", Translate("The default administrator password is kept in the keyring."));
    return kSuccess;
}

int Forget(SecretStore& secrets)
{
    const SecretOutcome outcome = secrets.Clear(kAdminPasswordSecret);
    if (outcome.status == SecretStatus::Failed) {
        return Fail(TranslateFilled("The keyring cannot be changed: {1}.", {outcome.reason}));
    }
    std::printf("%s\n", Translate(outcome.status == SecretStatus::Found
                                      ? "The default administrator password is forgotten: it is empty again."
                                      : "No default administrator password was kept: it is empty."));
    return kSuccess;
}

} // namespace

int RunAdminPasswordCommand(const std::vector<std::string>& words, const CliServices& services)
{
    for (const std::string& word : words) {
        if (word == "--help" || word == "-h") {
            PrintCommandHelp(stdout, "admin-password");
            return kSuccess;
        }
    }
    if (words.size() != 1) return Usage(Translate("admin-password takes one of: set, forget"));
    if (words[0] == "set") return Set(services);
    if (words[0] == "forget") return Forget(services.secrets);
    return Usage(TranslateFilled("unknown admin-password command: {1}", {words[0]}));
}
