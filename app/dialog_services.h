#pragma once

// The program's modal boxes, as its handlers ask for them. Each front-end
// shows real ones; tests record what was asked and answer from a script, so
// no test waits on a modal loop.

#include "platform/message_icon.h"

// The login dialog: a user name and a masked password, each at most 16
// characters. The user-name edit starts with `userName` and may be disabled.
// `purpose` says what the login is for ("Administrator login for the
// device NAS-OFFICE (192.168.0.32)"): screen readers say it with the
// dialog; it is not shown.
constexpr int kLoginTextSize = 17;
struct LoginRequest {
    const char* userName = "";
    bool userNameEnabled = true;
    const char* purpose = "";
};
struct LoginAnswer {
    char userName[kLoginTextSize];
    char password[kLoginTextSize];
};

class DialogServices {
public:
    virtual ~DialogServices() = default;
    // One box with a fixed text (UTF-8, lines parted by '\n'), a caption, an
    // icon and an OK button; returns when it is closed.
    virtual void ShowMessage(const char* text, const char* caption, MessageIcon icon) = 0;
    // A question with Yes and No, No the default (Enter answers No), and
    // the question icon: 1 after Yes, 0 after No or a close.
    virtual int AskYesNo(const char* text, const char* caption) = 0;
    // The About box, over the main window.
    virtual void ShowAbout() = 0;
    // A fresh login dialog, shown once: 1 after OK with what was typed, 0
    // after Cancel or a close from its title bar.
    virtual int RunLoginDialog(const LoginRequest& request, LoginAnswer& answer) = 0;
    // "The drive letter has been used." / "Do you still want to use this
    // drive letter?": 1 after OK, 0 after Cancel.
    virtual int RunDriveInUseDialog() = 0;
};
