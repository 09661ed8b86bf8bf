#include "ui/qt/app_look.h"

#include <QApplication>

#include "ui/qt/focus_frame_style.h"

void ApplyProgramLook(QApplication& application)
{
    // The style first: the style sheet goes over whatever style is set.
    QApplication::setStyle(new FocusFrameStyle());
    application.setStyleSheet(
        "QDialog, QMessageBox { background-color: rgb(0, 98, 147); }"
        "QDialog QLabel, QDialog QGroupBox, QMessageBox QLabel { color: white; }"
        "Ipv4AddressField QLabel { color: palette(text); }");
}
