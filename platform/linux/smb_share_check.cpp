// The share check, with libsmbclient in a module of its own: the window and
// the companion start without it, and only a connection opens it.

#include "platform/linux/smb_share_check.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/linux/smb_check_module.h"
#include "platform/linux/smb_check_module_path.h"

namespace {

DriveResult FailureFor(int error)
{
    switch (error) {
    case 0:
        return DriveFailure("The SMB client could not be started.");
    case EACCES:
    case EPERM:
        return DriveFailure("The user name or password is incorrect, or the user may not use this share.");
    case ENOENT:
    case ENODEV:
        return DriveFailure("The device has no share of that name.");
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ETIMEDOUT:
        return DriveFailure("The device cannot be reached for file sharing.");
    default: {
        char reason[kDriveReasonSize];
        std::snprintf(reason, sizeof reason, "The share cannot be used: %s.", std::strerror(error));
        return DriveFailure(reason);
    }
    }
}

DriveResult NotLoaded(const char* why)
{
    char reason[kDriveReasonSize];
    std::snprintf(reason, sizeof reason, "The SMB client could not be loaded: %s.", why);
    return DriveFailure(reason);
}

class ModuleSmbCheck final : public ShareCheck {
public:
    explicit ModuleSmbCheck(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

    DriveResult Check(const MountRequest& request) override
    {
        std::string why;
        const LumoraSmbCheckFunction check = Entry(why);
        if (check == nullptr) return NotLoaded(why.c_str());
        const std::string uri = ShareUri(request.path);
        const LumoraSmbCheckRequest asked{uri.c_str(), request.domain.c_str(), request.user.c_str(),
                                          request.password.c_str()};
        int error = 0;
        return check(&asked, &error) ? DriveSuccess() : FailureFor(error);
    }

private:
    // The module stays open once opened: libsmbclient keeps process-wide
    // state that does not survive being unloaded.
    LumoraSmbCheckFunction Entry(std::string& why)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entry_ != nullptr) return entry_;
        const std::string* found = nullptr;
        for (const std::string& candidate : candidates_) {
            if (access(candidate.c_str(), F_OK) == 0) {
                found = &candidate;
                break;
            }
        }
        if (found == nullptr) {
            why = candidates_.empty() ? std::string(kSmbCheckModuleName) + " has no known place"
                                      : candidates_.front() + " is missing";
            return nullptr;
        }
        void* module = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            why = error != nullptr ? error : *found + " cannot be opened";
            return nullptr;
        }
        void* symbol = dlsym(module, kSmbCheckEntryPoint);
        if (symbol == nullptr) {
            dlclose(module);
            why = *found + " is not a module of this version";
            return nullptr;
        }
        entry_ = reinterpret_cast<LumoraSmbCheckFunction>(symbol);
        return entry_;
    }

    const std::vector<std::string> candidates_;
    std::mutex mutex_;
    LumoraSmbCheckFunction entry_ = nullptr;
};

} // namespace

std::unique_ptr<ShareCheck> LoadableSmbCheck(std::vector<std::string> candidates)
{
    return std::make_unique<ModuleSmbCheck>(std::move(candidates));
}

ShareCheck& SmbShareCheck()
{
    static const std::unique_ptr<ShareCheck> check =
        LoadableSmbCheck(SmbCheckModuleCandidates(RunningExecutable(), BuiltSmbCheckModulePlaces()));
    return *check;
}
