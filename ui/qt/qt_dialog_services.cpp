#include "ui/qt/qt_dialog_services.h"

#include <QMessageBox>

#include "platform/translations.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/drive_in_use_dialog.h"
#include "ui/qt/login_dialog.h"
#include "ui/qt/message_box_look.h"

void QtDialogServices::ShowMessage(const char* text, const char* caption, MessageIcon icon)
{
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromUtf8(Translate(caption)));
    SetMessageText(box, QString::fromStdString(TranslateLines(text)));
    box.setIcon(icon == MessageIcon::Stop          ? QMessageBox::Critical
                : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int QtDialogServices::AskYesNo(const char* text, const char* caption)
{
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromUtf8(Translate(caption)));
    SetMessageText(box, QString::fromStdString(TranslateLines(text)));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

void QtDialogServices::ShowAbout()
{
    AboutDialog about(parent_);
    about.exec();
}

int QtDialogServices::RunLoginDialog(const LoginRequest& request, LoginAnswer& answer)
{
    LoginDialog dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted) return 0;
    dialog.Read(answer);
    return 1;
}

int QtDialogServices::RunDriveInUseDialog()
{
    DriveInUseDialog dialog(parent_);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
