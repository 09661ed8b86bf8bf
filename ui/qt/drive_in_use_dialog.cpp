#include "ui/qt/drive_in_use_dialog.h"

#include <QPushButton>

#include "ui/qt/dialog_builder.h"

DriveInUseDialog::DriveInUseDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    const QMap<QString, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate("drive_in_use_dialog"));
    auto* ok = qobject_cast<QPushButton*>(controls.value("okButton"));
    auto* cancel = qobject_cast<QPushButton*>(controls.value("cancelButton"));
    if (ok == nullptr || cancel == nullptr) qFatal("drive-in-use template lacks its buttons");
    ok->setObjectName("okButton");
    cancel->setObjectName("cancelButton");
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
