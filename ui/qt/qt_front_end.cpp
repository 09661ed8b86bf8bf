#include "ui/qt/qt_front_end.h"

#include <QApplication>

#include "ui/qt/app_look.h"
#include "ui/qt/qt_main_window.h"

QtFrontEnd::QtFrontEnd(QApplication& application) : application_(application)
{
    // In every window and box of the program, a held key acts once.
    application_.installEventFilter(&heldKeys_);
}

QtFrontEnd::~QtFrontEnd()
{
    window_.reset();
    application_.removeEventFilter(&heldKeys_);
}

ProtocolServices QtFrontEnd::WindowProtocolServices(const ProtocolServices& system)
{
    sockets_ = std::make_unique<PaintingSocketLayer>(*system.sockets);
    return {sockets_.get(), &clock_, system.console};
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
