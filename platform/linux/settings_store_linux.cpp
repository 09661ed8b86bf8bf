#include "platform/settings_store.h"

#include <glib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kGroup = "Defaults";

// $XDG_CONFIG_HOME/varnel-lumora/settings.ini, as GLib finds the folder.
std::string SettingsPath()
{
    return std::string(g_get_user_config_dir()) + "/varnel-lumora/settings.ini";
}

void Say(char* reason, size_t size, const char* text)
{
    if (size > 0) std::snprintf(reason, size, "%s", text);
}

// A key file with the program's settings; the settings of other groups and
// keys a later version may add are kept as they are.
class KeyFileSettings final : public SettingsStore {
public:
    int ReadText(const char* key, char* value, size_t size) override
    {
        if (size == 0) return 0;
        GKeyFile* file = g_key_file_new();
        int found = 0;
        if (g_key_file_load_from_file(file, SettingsPath().c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr)) {
            gchar* text = g_key_file_get_string(file, kGroup, key, nullptr);
            if (text != nullptr) {
                found = CopyUtf8(text, value, size);
                g_free(text);
            }
        }
        g_key_file_free(file);
        return found;
    }

    int WriteText(const char* key, const char* value, char* reason, size_t reasonSize) override
    {
        const std::string path = SettingsPath();
        const std::string folder = path.substr(0, path.rfind('/'));
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
            Say(reason, reasonSize, "the settings folder cannot be made");
            return 0;
        }
        GKeyFile* file = g_key_file_new();
        g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
        g_key_file_set_string(file, kGroup, key, value);
        GError* error = nullptr;
        // Written to a new file beside it, then renamed over it.
        const gboolean saved = g_key_file_save_to_file(file, path.c_str(), &error);
        if (!saved) Say(reason, reasonSize, error != nullptr ? error->message : "the settings cannot be written");
        if (error != nullptr) g_error_free(error);
        g_key_file_free(file);
        return saved ? 1 : 0;
    }

private:
    // Cut to fit, never inside a UTF-8 character; a text that is not UTF-8 is no value.
    static int CopyUtf8(const char* text, char* value, size_t size)
    {
        if (!g_utf8_validate(text, -1, nullptr)) return 0;
        size_t length = 0;
        for (const char* c = text; *c != '\0'; c = g_utf8_next_char(c)) {
            const auto next = static_cast<size_t>(g_utf8_next_char(c) - text);
            if (next >= size) break;
            length = next;
        }
        std::snprintf(value, size, "%.*s", static_cast<int>(length), text);
        return 1;
    }
};

} // namespace

SettingsStore& SystemSettingsStore()
{
    static KeyFileSettings settings;
    return settings;
}
