#pragma once

#include <windows.h>

#include "app/dialog_services.h"

// The program's modal boxes as native dialogs over the main window: message
// boxes, and the About box, the LoginDialog and the DriveInUseDialog from
// their templates.
class Win32DialogServices final : public DialogServices {
public:
    explicit Win32DialogServices(HINSTANCE instance) : instance_(instance) {}
    // The window the boxes are shown over; none until it exists.
    void SetOwner(HWND owner) { owner_ = owner; }

    void ShowMessage(const char* text, const char* caption, MessageIcon icon) override;
    int AskYesNo(const char* text, const char* caption) override;
    void ShowAbout() override;
    int RunLoginDialog(const LoginRequest& request, LoginAnswer& answer) override;
    int RunDriveInUseDialog() override;

private:
    HINSTANCE instance_;
    HWND owner_ = nullptr;
};

// How each of the three template dialogs is framed: caption, system menu,
// fixed frame; the drive-in-use question has no system menu.
DWORD AboutDialogStyle();
DWORD LoginDialogStyle();
DWORD DriveInUseDialogStyle();
