#include <QApplication>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "platform/secret_memory.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "ui/lumora_app.h"
#include "ui/qt/command_line.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/single_instance.h"
#include "ui/qt/toolkit_translations.h"

int main(int argc, char** argv)
{
    // Passwords pass through the login dialog: no core file may carry them.
    KeepMemoryOutOfDumps();
    int exitStatus = 0;
    if (ReadCommandLine(argc, argv, exitStatus) == StartChoice::Exit) return exitStatus;

    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnel Lumora Utility");
    QApplication::setApplicationVersion(LUMORA_VERSION);
    QGuiApplication::setDesktopFileName(LUMORA_APP_ID);
    LoadToolkitTranslations(application);
    // Before the endpoints open: a second copy must not take the port.
    QString whyNone;
    const QString socketPath = SingleInstance::SocketPathForUser(whyNone);
    SingleInstance instance(socketPath, whyNone);
    if (instance.HandOver()) return 0;
    QtFrontEnd frontEnd(application);
    const DesktopServices services{SystemNetworkDrives(), SystemFactsOfThisSystem(), SystemSettingsStore(),
                                   SystemSecretStore(),   SystemConnectionCheck(),   &SystemProgramLauncher()};
    return LumoraApp().Run(frontEnd, services);
}
