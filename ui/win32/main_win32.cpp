#include <windows.h>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "ui/lumora_app.h"
#include "ui/win32/win32_front_end.h"

// The program takes no command line; the window is all there is.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    Win32FrontEnd frontEnd(instance);
    const DesktopServices services{SystemNetworkDrives(), SystemFactsOfThisSystem(), SystemSettingsStore(),
                                   SystemSecretStore(),   SystemConnectionCheck(),   &SystemProgramLauncher()};
    return LumoraApp().Run(frontEnd, services);
}
