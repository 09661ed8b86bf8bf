#include "platform/program_launcher.h"

#include <gio/gio.h>

namespace {

// The default browser is the desktop's handler of http addresses, as GIO
// finds it in the XDG mimeapps.list files; GIO also fills in the entry's
// field codes and starts it without a shell. The system's opener is
// xdg-open. GLib reaps both children itself.
class GioProgramLauncher final : public ProgramLauncher {
public:
    int StartDefaultBrowser(const char* url) override
    {
        GAppInfo* browser = g_app_info_get_default_for_uri_scheme("http");
        // An entry whose program is missing is not found at all.
        if (browser == nullptr) return 0;
        GList uris{const_cast<char*>(url), nullptr, nullptr};
        GError* error = nullptr;
        const gboolean started = g_app_info_launch_uris(browser, &uris, nullptr, &error);
        if (error != nullptr) g_error_free(error);
        g_object_unref(browser);
        return started ? 1 : 0;
    }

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
};

} // namespace

ProgramLauncher& SystemProgramLauncher()
{
    static GioProgramLauncher launcher;
    return launcher;
}
