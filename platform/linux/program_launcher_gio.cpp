// The desktop's default browser through GIO. Built as a module, opened when
// a web interface is first opened.

#include <gio/gio.h>

#include "platform/linux/browser_module.h"
#include "platform/program_launcher.h"

namespace {

// The default browser is the desktop's handler of http addresses, as GIO
// finds it in the XDG mimeapps.list files; GIO also fills in the entry's
// field codes and starts it without a shell, and GLib reaps the child.
class GioBrowser final : public ProgramLauncher {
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

    // The program's own launcher starts the opener; this one is not asked.
    int StartUrlOpener(const char*) override { return 0; }
};

} // namespace

extern "C" __attribute__((visibility("default"))) ProgramLauncher* lumora_browser_v1()
{
    static GioBrowser browser;
    return &browser;
}
