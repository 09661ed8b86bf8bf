#include "platform/linux/loadable_program_launcher.h"

#include <glib.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/browser_module.h"
#include "platform/linux/module_loader.h"
#include "platform/linux/module_path.h"

namespace {

class ModuleProgramLauncher final : public ProgramLauncher {
public:
    explicit ModuleProgramLauncher(std::vector<std::string> candidates)
        : module_(std::move(candidates), kBrowserModuleName, kBrowserEntryPoint)
    {}

    int StartDefaultBrowser(const char* url) override
    {
        std::string why;
        ProgramLauncher* browser = module_.Object(why);
        if (browser == nullptr) {
            std::fprintf(stderr, "The default browser cannot be looked up: %s.\n", why.c_str());
            return 0;
        }
        return browser->StartDefaultBrowser(url);
    }

    // xdg-open, started without a shell; GLib reaps the child itself.
    int StartUrlOpener(const char* url) override { return SpawnOpener(url, G_SPAWN_SEARCH_PATH, nullptr); }

    // xdg-open's status says whether it found a way to open the URL (3:
    // none). It may also run the browser itself, and not end until it does.
    int OpenWithUrlOpener(const char* url, int milliseconds) override
    {
        const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD);
        GPid opener = 0;
        if (SpawnOpener(url, flags, &opener) == 0) return 0;
        const gint64 deadline = g_get_monotonic_time() + gint64{milliseconds} * 1000;
        for (;;) {
            int status = 0;
            const pid_t ended = waitpid(opener, &status, WNOHANG);
            if (ended == opener) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
            if (ended < 0 && errno == EINTR) continue;
            // Still running at the bound, or its end not ours to see: it was started.
            if (ended != 0 || g_get_monotonic_time() >= deadline) return 1;
            g_usleep(kOpenerPollMicroseconds);
        }
    }

private:
    static constexpr gulong kOpenerPollMicroseconds = 20000;

    static int SpawnOpener(const char* url, GSpawnFlags flags, GPid* opener)
    {
        char program[] = "xdg-open";
        char* argv[] = {program, const_cast<char*>(url), nullptr};
        GError* error = nullptr;
        const gboolean started = g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, opener, &error);
        if (error != nullptr) g_error_free(error);
        return started ? 1 : 0;
    }

    ModuleFunction<LumoraBrowserFunction> module_;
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
