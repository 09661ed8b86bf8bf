#include "ui/qt/qt_front_end.h"

#include <QApplication>

#include "ui/qt/app_look.h"
#include "ui/qt/qt_main_window.h"

QtFrontEnd::QtFrontEnd(QApplication& application) : application_(application) {}

QtFrontEnd::~QtFrontEnd() = default;

MainWindowHost& QtFrontEnd::CreateMainWindow()
{
    window_ = std::make_unique<QtMainWindow>();
    return *window_;
}

void QtFrontEnd::ApplyLook()
{
    ApplyProgramLook(application_);
}
