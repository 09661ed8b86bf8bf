// The yardstick for the window's memory: a bare Qt dialog made from the main
// window's own template (the same controls, fonts and icon) with nothing of
// the program behind it, built with the same compiler, flags and Qt.

#include <QApplication>
#include <QDialog>
#include <QIcon>

#include "ui/qt/dialog_builder.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    BuildDialog(dialog, LoadDialogTemplate("main_dialog"));
    dialog.setWindowTitle("Bare Table Dialog");
    dialog.setWindowIcon(ProgramIcon());
    dialog.show();
    return application.exec();
}
