#include "ui/win32/win32_front_end.h"

#include <commctrl.h>

#include "ui/win32/win32_main_window.h"

bool StartCommonControls()
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
}

// The protocol's waits go through the window's from here on.
Win32FrontEnd::Win32FrontEnd(HINSTANCE instance)
    : instance_(instance), sockets_(*protocolServices.sockets), previous_(protocolServices)
{
    StartCommonControls();
    protocolServices.clock = &clock_;
    protocolServices.sockets = &sockets_;
}

Win32FrontEnd::~Win32FrontEnd()
{
    window_.reset();
    protocolServices = previous_;
}

MainWindowHost& Win32FrontEnd::CreateMainWindow()
{
    window_ = std::make_unique<Win32MainWindow>(instance_);
    return *window_;
}
