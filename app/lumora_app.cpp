#include "app/lumora_app.h"

#include <QApplication>

#include "app/app_look.h"
#include "app/main_dialog.h"
#include "protocol/endpoints.h"

int LumoraApp::Run(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnel Lumora Utility");
    QApplication::setApplicationVersion("4.8.0.0");
    // Ends the process with status 1 when the socket layer cannot start.
    OpenEndpoints();
    MainDialog window(SystemNetworkDrives());
    ApplyProgramLook(application);
    window.Initialise();
    window.exec();
    return 0;
}
