#include "ui/qt/about_dialog.h"

#include <QPushButton>

#include "ui/qt/dialog_builder.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const QMap<QString, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate("about_dialog"));
    auto* ok = qobject_cast<QPushButton*>(controls.value("okButton"));
    ok->setObjectName("okButton");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
