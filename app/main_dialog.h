#pragma once

#include "app/dialog_services.h"
#include "app/main_view.h"
#include "app/desktop_services.h"

// The main window's behaviour, written once over the view and the dialog
// services; the front-end routes its events here.
class MainDialog {
public:
    MainDialog(MainView& view, DialogServices& dialogs, const DesktopServices& services);

    // Fills the drive-mapping box, then the device table (the first
    // discovery), says what cannot listen, and puts the focus on the table:
    // run once, before the window is shown.
    void Initialise();
    // "Exit": frees the device list, closes the endpoints, ends the window.
    void Exit();
    // A close request from the title bar: closes the endpoints; the
    // front-end then ends the window as Cancel. The list is left to the end
    // of the process.
    void Close();
    void ShowAbout();

    MainView& view;
    DialogServices& dialogs;
    DesktopServices services;
    NetworkDrives& drives;

    // 1 once deviceTable was clicked since it was last filled.
    int deviceSelected = 0;

private:
    void TellEndpointFaults();
};
