#pragma once

#include <string>

// The current user's folders, as the XDG conventions place them.
std::string HomeFolder();
std::string ConfigFolder();  // $XDG_CONFIG_HOME, else ~/.config
std::string RuntimeFolder(); // $XDG_RUNTIME_DIR, else GLib's fallback (the cache folder)

// Creates `folder` and its missing parents, the new ones readable by the
// user alone. False when it does not exist afterwards.
bool MakeFolders(const std::string& folder);
