#pragma once

#include "app/dialog_services.h"
#include "app/lumora_session.h"
#include "app/main_view.h"
#include "app/desktop_services.h"
#include "protocol/protocol_services.h"

class MainDialog;

// The main window as a front-end makes it: the view and the dialog services
// over its widgets, the window's events routed to a MainDialog, and its
// modal run.
class MainWindowHost : public MainView {
public:
    virtual DialogServices& Dialogs() = 0;
    virtual void Attach(MainDialog& dialog) = 0;
    // Puts the window on screen as it is, before its modal run.
    virtual void Show() = 0;
    // Runs the window modally until it ends; shows it first if need be.
    virtual void RunModal() = 0;
};

// What a front-end gives the application.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // The protocol's services as the window uses them: `system`'s, with the
    // waits going through the window's, which paint meanwhile.
    virtual ProtocolServices WindowProtocolServices(const ProtocolServices& system) = 0;
    // The main window, made hidden.
    virtual MainWindowHost& CreateMainWindow() = 0;
    // The look every dialog and message box of the program shares.
    virtual void ApplyLook() = 0;
};

// The application: owns the session, opens the endpoints (the process ends
// with status 1 when the socket layer cannot start, before any window
// exists), makes the main window and shows it at once, initialises it (the
// first discovery runs in the shown window, which paints its progress and
// holds input meanwhile), runs it modally and returns the process's exit
// status when it ends.
class LumoraApp {
public:
    int Run(FrontEnd& frontEnd, const DesktopServices& services);

private:
    LumoraSession session_;
};
