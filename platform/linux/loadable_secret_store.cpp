// The secret store, with libsecret (and the GIO it brings) in a module of
// its own, opened by the first secret asked for.

#include "platform/linux/loadable_secret_store.h"

#include <cstdio>

#include "platform/linux/keyring_module.h"
#include "platform/linux/module_loader.h"
#include "platform/linux/module_path.h"

namespace {

SecretOutcome NotLoaded(const std::string& why)
{
    SecretOutcome outcome{SecretStatus::Failed, {}};
    std::snprintf(outcome.reason, sizeof outcome.reason, "the keyring client could not be loaded: %s", why.c_str());
    return outcome;
}

class ModuleSecretStore final : public SecretStore {
public:
    explicit ModuleSecretStore(std::vector<std::string> candidates)
        : module_(std::move(candidates), kKeyringModuleName, kKeyringEntryPoint)
    {}

    SecretOutcome Lookup(const char* name, char* secret, size_t size) override
    {
        if (size > 0) secret[0] = '\0';
        std::string why;
        SecretStore* store = Loaded(why);
        return store != nullptr ? store->Lookup(name, secret, size) : NotLoaded(why);
    }

    SecretOutcome Store(const char* name, const char* secret) override
    {
        std::string why;
        SecretStore* store = Loaded(why);
        return store != nullptr ? store->Store(name, secret) : NotLoaded(why);
    }

    SecretOutcome Clear(const char* name) override
    {
        std::string why;
        SecretStore* store = Loaded(why);
        return store != nullptr ? store->Clear(name) : NotLoaded(why);
    }

private:
    SecretStore* Loaded(std::string& why) { return module_.Object(why); }

    ModuleFunction<LumoraKeyringFunction> module_;
};

} // namespace

std::unique_ptr<SecretStore> LoadableSecretStore(std::vector<std::string> candidates)
{
    return std::make_unique<ModuleSecretStore>(std::move(candidates));
}

SecretStore& SystemSecretStore()
{
    static const std::unique_ptr<SecretStore> store =
        LoadableSecretStore(ModuleCandidatesOfThisProgram(kKeyringModuleName));
    return *store;
}
