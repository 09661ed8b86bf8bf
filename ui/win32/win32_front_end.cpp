#include "ui/win32/win32_front_end.h"

#include <commctrl.h>

#include "platform/win32/wnet_network_drives.h"
#include "ui/win32/win32_main_window.h"

bool StartCommonControls()
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_INTERNET_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
}

Win32FrontEnd::Win32FrontEnd(HINSTANCE instance) : instance_(instance)
{
    StartCommonControls();
}

Win32FrontEnd::~Win32FrontEnd()
{
    SystemWNetNetworkDrives().SetPromptOwner(nullptr);
    window_.reset();
}

ProtocolServices Win32FrontEnd::WindowProtocolServices(const ProtocolServices& system)
{
    sockets_ = std::make_unique<Win32PaintingSocketLayer>(*system.sockets);
    return {sockets_.get(), &clock_, system.console};
}

MainWindowHost& Win32FrontEnd::CreateMainWindow()
{
    window_ = std::make_unique<Win32MainWindow>(instance_);
    // Windows' own prompt for a share's login belongs to the main window.
    SystemWNetNetworkDrives().SetPromptOwner(window_->Window());
    return *window_;
}
