/*
 * Builds a new Qt box on the stack for each call and runs it modally, so Show returns once the
 * user has closed it.
 */
#include "app/message_box.h"

#include <QMessageBox>

void QtMessageBoxService::Show(const QString& text, const QString& caption, MessageIcon icon)
{
    QMessageBox box(parent_);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(icon == MessageIcon::Stop          ? QMessageBox::Critical
                : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                                   : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
