#include <windows.h>

#include <objbase.h>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "ui/lumora_app.h"
#include "ui/win32/single_instance.h"
#include "ui/win32/win32_front_end.h"

// The program takes no command line; the window is all there is.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // Before the endpoints open: a second copy must not share the port.
    SingleInstance guard(SingleInstance::NameForUser(), BringThreadWindowsForward);
    const SingleInstance::Start start = guard.HandOver();
    if (start == SingleInstance::Start::Raised || start == SingleInstance::Start::Busy) return 0;
    // The window's thread is an apartment: the annotations that tell screen
    // readers the controls' names are objects of the system's there.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int status = 0;
    {
        Win32FrontEnd frontEnd(instance);
        const DesktopServices services{SystemNetworkDrives(), SystemFactsOfThisSystem(), SystemSettingsStore(),
                                       SystemSecretStore(),   SystemConnectionCheck(),   &SystemProgramLauncher()};
        status = LumoraApp().Run(frontEnd, services);
    }
    if (com) CoUninitialize();
    return status;
}
