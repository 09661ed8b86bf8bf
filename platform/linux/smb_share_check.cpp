// The share check, with libsmbclient in a module of its own: the window and
// the companion start without it, and only a connection opens it.

#include "platform/linux/smb_share_check.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/linux/missing_packages.h"
#include "platform/linux/module_loader.h"
#include "platform/linux/module_path.h"
#include "platform/linux/smb_check_module.h"
#include "platform/translations.h"

namespace {

bool IsDottedAddress(const std::string& host)
{
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

// The SMB client says a name it could find by no means of its own is an
// invalid argument.
DriveResult FailureFor(int error, const std::string& host)
{
    if (error == EINVAL && !IsDottedAddress(host)) {
        // Translators: {1} is the host name of the share's network path.
        return DriveFailure(TranslateFilled("The name {1} is not known on this network.", {host}).c_str());
    }
    switch (error) {
    case 0: return DriveFailure(CatalogText("The SMB client could not be started."));
    case EACCES:
    case EPERM:
        return DriveFailure(CatalogText("The user name or password is incorrect, or the user may not use this share."));
    case ENOENT:
    case ENODEV: return DriveFailure(CatalogText("The device has no share of that name."));
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ETIMEDOUT: return DriveFailure(CatalogText("The device cannot be reached for file sharing."));
    // Translators: {1} is the system's description of the error.
    default: return DriveFailure(TranslateFilled("The share cannot be used: {1}.", {std::strerror(error)}).c_str());
    }
}

// The SMB client library is only recommended: without it the module cannot
// be opened, and the user is told which package brings it.
DriveResult NotLoaded(const char* why, const std::string& packagesRoot)
{
    if (!MissingPackage({kSmbClientLibrary}, packagesRoot).empty()) {
        return DriveFailure(
            CatalogText("Network shares need the SMB client library: install the package libsmbclient."));
    }
    char reason[kDriveReasonSize];
    std::snprintf(reason, sizeof reason, "The SMB client could not be loaded: %s.", why);
    return DriveFailure(reason);
}

class ModuleSmbCheck final : public ShareCheck {
public:
    ModuleSmbCheck(std::vector<std::string> candidates, std::string packagesRoot)
        : module_(std::move(candidates), kSmbCheckModuleName, kSmbCheckEntryPoint),
          packagesRoot_(std::move(packagesRoot))
    {}

    DriveResult Check(const MountRequest& request) override
    {
        std::string why;
        const LumoraSmbCheckFunction check = module_.Get(why);
        if (check == nullptr) return NotLoaded(why.c_str(), packagesRoot_);
        const std::string uri = ShareUri(request.path);
        const LumoraSmbCheckRequest asked{uri.c_str(), request.domain.c_str(), request.user.c_str(),
                                          request.password.c_str()};
        int error = 0;
        return check(&asked, &error) ? DriveSuccess() : FailureFor(error, request.path.host);
    }

private:
    ModuleFunction<LumoraSmbCheckFunction> module_;
    const std::string packagesRoot_;
};

} // namespace

std::unique_ptr<ShareCheck> LoadableSmbCheck(std::vector<std::string> candidates, std::string packagesRoot)
{
    return std::make_unique<ModuleSmbCheck>(std::move(candidates), std::move(packagesRoot));
}

ShareCheck& SmbShareCheck()
{
    static const std::unique_ptr<ShareCheck> check =
        LoadableSmbCheck(ModuleCandidatesOfThisProgram(kSmbCheckModuleName));
    return *check;
}
