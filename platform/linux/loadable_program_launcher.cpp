#include "platform/linux/loadable_program_launcher.h"

#include <glib.h>

#include <cstdio>

#include "platform/linux/browser_module.h"
#include "platform/linux/module_loader.h"
#include "platform/linux/module_path.h"

namespace {

class ModuleProgramLauncher final : public ProgramLauncher {
public:
    explicit ModuleProgramLauncher(std::vector<std::string> candidates)
        : module_(std::move(candidates), kBrowserModuleName, kBrowserEntryPoint)
    {
    }

    int StartDefaultBrowser(const char* url) override
    {
        std::string why;
        const auto entry = reinterpret_cast<LumoraBrowserFunction>(module_.Get(why));
        if (entry == nullptr) {
            std::fprintf(stderr, "The default browser cannot be looked up: %s.\n", why.c_str());
            return 0;
        }
        return entry()->StartDefaultBrowser(url);
    }

    // xdg-open, started without a shell; GLib reaps the child itself.
    int StartUrlOpener(const char* url) override
    {
        char opener[] = "xdg-open";
        char* argv[] = {opener, const_cast<char*>(url), nullptr};
        GError* error = nullptr;
        const gboolean started = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                               nullptr, &error);
        if (error != nullptr) g_error_free(error);
        return started ? 1 : 0;
    }

private:
    ModuleEntry module_;
};

} // namespace

std::unique_ptr<ProgramLauncher> LoadableProgramLauncher(std::vector<std::string> candidates)
{
    return std::make_unique<ModuleProgramLauncher>(std::move(candidates));
}

ProgramLauncher& SystemProgramLauncher()
{
    static const std::unique_ptr<ProgramLauncher> launcher =
        LoadableProgramLauncher(ModuleCandidatesOfThisProgram(kBrowserModuleName));
    return *launcher;
}
