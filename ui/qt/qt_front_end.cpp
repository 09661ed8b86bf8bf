#include "ui/qt/qt_front_end.h"

#include <QApplication>

#include "ui/qt/app_look.h"
#include "ui/qt/qt_main_window.h"

// The protocol's waits go through the window's from here on.
QtFrontEnd::QtFrontEnd(QApplication& application)
    : application_(application), sockets_(*protocolServices.sockets), previous_(protocolServices)
{
    protocolServices.clock = &clock_;
    protocolServices.sockets = &sockets_;
    // In every window and box of the program, a held key acts once.
    application_.installEventFilter(&heldKeys_);
}

QtFrontEnd::~QtFrontEnd()
{
    window_.reset();
    application_.removeEventFilter(&heldKeys_);
    protocolServices = previous_;
}

MainWindowHost& QtFrontEnd::CreateMainWindow()
{
    window_ = std::make_unique<QtMainWindow>();
    return *window_;
}

void QtFrontEnd::ApplyLook()
{
    ApplyProgramLook(application_);
}
