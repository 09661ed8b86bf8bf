#pragma once

#include <utility>

#include "app/desktop_services.h"
#include "app/dialog_services.h"
#include "app/lumora_session.h"
#include "app/main_view.h"

// What one part of the window asks of another after it has done its work:
// the parts stand side by side and do not know each other, so the window
// that holds them all answers.
class RefreshRequests {
public:
    virtual ~RefreshRequests() = default;
    // Runs a new discovery into the device table; `keepSelection` leaves
    // deviceSelected as it is.
    virtual void RefreshDevices(bool keepSelection) = 0;
    // Reads every drive letter again and fills the drive-letter list.
    virtual void RefreshDriveBox() = 0;
    // Shows the volume list in the volume table, each volume with the letter
    // it is connected to on this device.
    virtual void ShowVolumes(const char* deviceName, const char* deviceIp) = 0;
};

// What the window's handlers are given: the view, the dialog services, the
// session, the system's services, the requests to the other parts, and the
// window's own flag.
class WindowContext {
public:
    WindowContext(MainView& view, DialogServices& dialogs, DesktopServices services, LumoraSession& session,
                  RefreshRequests& requests)
        : view_(view), dialogs_(dialogs), services_(std::move(services)), session_(session), requests_(requests)
    {}

    MainView& View() const { return view_; }
    DialogServices& Dialogs() const { return dialogs_; }
    LumoraSession& Session() const { return session_; }
    const DesktopServices& Services() const { return services_; }
    RefreshRequests& Requests() const { return requests_; }

    // 1 once deviceTable was clicked since it was last filled.
    int deviceSelected = 0;
    // The device table's order, kept across discoveries.
    SortOrder deviceOrder;

private:
    MainView& view_;
    DialogServices& dialogs_;
    DesktopServices services_;
    LumoraSession& session_;
    RefreshRequests& requests_;
};
