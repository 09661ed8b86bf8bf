#include "ui/qt/app_look.h"

#include <QApplication>

void ApplyProgramLook(QApplication& application)
{
    application.setStyleSheet(
        "QDialog, QMessageBox { background-color: rgb(0, 98, 147); }"
        "QDialog QLabel, QDialog QGroupBox, QMessageBox QLabel { color: white; }"
        "Ipv4AddressField QLabel { color: palette(text); }");
}
