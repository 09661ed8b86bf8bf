#pragma once

#include "app/window_context.h"

// The main window's behaviour, written once over the view and the dialog
// services: the context its handlers are given, and what joins the window's
// parts (the device table, the LAN box, the drive-mapping box, the web
// interface). The front-end routes its events here.
class MainDialog : private RefreshRequests, public WindowContext {
public:
    MainDialog(MainView& view, DialogServices& dialogs, const DesktopServices& services, LumoraSession& session);

    // Fills the drive-mapping box, then the device table (the first
    // discovery), says whether it runs elevated and what cannot listen, and
    // puts the focus on the table: run once, in the window just shown,
    // before its modal run.
    void Initialise();
    // "Exit": frees the device list, closes the endpoints, ends the window.
    void Exit();
    // A close request from the title bar: closes the endpoints; the
    // front-end then ends the window as Cancel. The list is left to the end
    // of the process.
    void Close();
    void ShowAbout();

private:
    void RefreshDevices(bool keepSelection) override;
    void RefreshDriveBox() override;
    void ShowVolumes(const char* deviceName, const char* deviceIp) override;
    void TellElevation();
    void TellEndpointFaults();
};
