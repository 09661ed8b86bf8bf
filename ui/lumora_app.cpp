#include "ui/lumora_app.h"

#include "protocol/endpoints.h"
#include "ui/main_dialog.h"

int LumoraApp::Run(FrontEnd& frontEnd, const DesktopServices& services)
{
    OpenEndpoints();
    MainWindowHost& window = frontEnd.CreateMainWindow();
    frontEnd.ApplyLook();
    MainDialog dialog(window, window.Dialogs(), services);
    window.Attach(dialog);
    dialog.Initialise();
    window.RunModal();
    return 0;
}
