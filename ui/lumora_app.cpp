#include "ui/lumora_app.h"

#include "protocol/endpoints.h"
#include "ui/main_dialog.h"

int LumoraApp::Run(FrontEnd& frontEnd, const DesktopServices& services)
{
    session_.protocolServices = frontEnd.WindowProtocolServices(SystemProtocolServices());
    OpenEndpoints(session_);
    MainWindowHost& window = frontEnd.CreateMainWindow();
    frontEnd.ApplyLook();
    MainDialog dialog(window, window.Dialogs(), services, session_);
    window.Attach(dialog);
    window.Show();
    dialog.Initialise();
    window.RunModal();
    return 0;
}
