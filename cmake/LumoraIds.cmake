# The names the desktop knows the program by: the application id names the
# desktop entry, the icon, the metadata and the Wayland app id alike.
set(LUMORA_APP_ID "net.varnel.LumoraUtility")
set(LUMORA_PACKAGE_NAME "varnel-lumora")
# The X11 window class is the application name, which the desktop entry's
# StartupWMClass must match.
set(LUMORA_APP_NAME "Varnel Lumora Utility")
# Who makes it, as the packages and the Windows file versions say.
set(LUMORA_VENDOR "The Varnel Lumora Utility developers")
set(LUMORA_COPYRIGHT "Copyright 2026 The Varnel Lumora Utility developers")
# The project's home page, as the AppStream metadata and Add or Remove
# Programs give it.
set(LUMORA_HOMEPAGE "https://varnel.example/lumora")
