#include <QApplication>

#include "app/lumora_app.h"
#include "ui/qt/command_line.h"
#include "ui/qt/qt_front_end.h"

int main(int argc, char** argv)
{
    int exitStatus = 0;
    if (ReadCommandLine(argc, argv, exitStatus) == StartChoice::Exit) return exitStatus;

    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnel Lumora Utility");
    QApplication::setApplicationVersion(LUMORA_VERSION);
    QtFrontEnd frontEnd(application);
    return LumoraApp().Run(frontEnd, SystemNetworkDrives());
}
