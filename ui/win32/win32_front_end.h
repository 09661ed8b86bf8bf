#pragma once

#include <windows.h>

#include <memory>

#include "protocol/protocol_services.h"
#include "ui/lumora_app.h"
#include "ui/win32/held_keys.h"
#include "ui/win32/painting_waits_win32.h"

class Win32MainWindow;

// The Win32 front-end of the application: the common controls, the
// protocol's waits through the window's, held keys acting once, and the main
// window, which owns the system's prompts for share logins while it exists.
class Win32FrontEnd final : public FrontEnd {
public:
    explicit Win32FrontEnd(HINSTANCE instance);
    ~Win32FrontEnd() override;
    Win32FrontEnd(const Win32FrontEnd&) = delete;
    Win32FrontEnd& operator=(const Win32FrontEnd&) = delete;
    ProtocolServices WindowProtocolServices(const ProtocolServices& system) override;
    MainWindowHost& CreateMainWindow() override;
    // Each dialog answers its own colour messages; nothing is left to set.
    void ApplyLook() override {}

private:
    HINSTANCE instance_;
    Win32PaintingClock clock_;
    std::unique_ptr<Win32PaintingSocketLayer> sockets_;
    HeldKeyHook heldKeys_;
    std::unique_ptr<Win32MainWindow> window_;
};

// The list views, address fields, progress bars and standard controls.
bool StartCommonControls();
