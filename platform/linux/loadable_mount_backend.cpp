// The mount backend, with GIO in a module of its own: the window and the
// companion start without it, and only a letter in use opens it.

#include "platform/linux/loadable_mount_backend.h"

#include <cstdio>

#include "platform/linux/gio_mount_module.h"
#include "platform/linux/module_loader.h"
#include "platform/linux/module_path.h"

namespace {

DriveResult NotLoaded(const std::string& why)
{
    char reason[kDriveReasonSize];
    std::snprintf(reason, sizeof reason, "The GVfs mount support could not be loaded: %s.", why.c_str());
    return DriveFailure(reason);
}

class ModuleMountBackend final : public MountBackend {
public:
    explicit ModuleMountBackend(std::vector<std::string> candidates)
        : module_(std::move(candidates), kGioMountsModuleName, kGioMountsEntryPoint)
    {}

    DriveResult Mount(const MountRequest& request, std::string& localPath) override
    {
        std::string why;
        MountBackend* backend = Loaded(why);
        return backend != nullptr ? backend->Mount(request, localPath) : NotLoaded(why);
    }

    Lookup FindMount(const SharePath& path, std::string& localPath) override
    {
        std::string why;
        MountBackend* backend = Loaded(why);
        if (backend != nullptr) return backend->FindMount(path, localPath);
        lastWhy_ = why;
        return kNoAnswer;
    }

    bool Answers() override
    {
        std::string why;
        MountBackend* backend = Loaded(why);
        if (backend != nullptr) return backend->Answers();
        lastWhy_ = why;
        return false;
    }

    DriveResult NoAnswer() override
    {
        if (lastWhy_.empty()) return MountBackend::NoAnswer();
        return NotLoaded(lastWhy_);
    }

    DriveResult Unmount(const SharePath& path, bool force) override
    {
        std::string why;
        MountBackend* backend = Loaded(why);
        return backend != nullptr ? backend->Unmount(path, force) : NotLoaded(why);
    }

    std::string SessionId() override
    {
        std::string why;
        MountBackend* backend = Loaded(why);
        return backend != nullptr ? backend->SessionId() : std::string();
    }

private:
    MountBackend* Loaded(std::string& why)
    {
        lastWhy_.clear();
        return module_.Object(why);
    }

    ModuleFunction<LumoraGioMountsFunction> module_;
    std::string lastWhy_; // why the module could not be opened for the last lookup or question
};

} // namespace

std::unique_ptr<MountBackend> LoadableMountBackend(std::vector<std::string> candidates)
{
    return std::make_unique<ModuleMountBackend>(std::move(candidates));
}

MountBackend& GioMountBackend()
{
    static const std::unique_ptr<MountBackend> backend =
        LoadableMountBackend(ModuleCandidatesOfThisProgram(kGioMountsModuleName));
    return *backend;
}
