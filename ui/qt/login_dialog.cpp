#include "ui/qt/login_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

#include "ui/qt/dialog_builder.h"

namespace {

constexpr int kLoginCharacters = kLoginTextSize - 1;

template <typename Control>
Control* Named(const QMap<QString, QWidget*>& controls, const char* name)
{
    auto* control = qobject_cast<Control*>(controls.value(name));
    if (control == nullptr) qFatal("login dialog template has no control %s of the right kind", name);
    control->setObjectName(name);
    return control;
}

// The typed text, cut to the field without splitting a UTF-8 character.
void CopyTyped(const QString& text, char (&field)[kLoginTextSize])
{
    QString cut = text.left(kLoginCharacters);
    QByteArray bytes = cut.toUtf8();
    while (bytes.size() > kLoginCharacters) {
        cut.chop(1);
        bytes = cut.toUtf8();
    }
    std::snprintf(field, sizeof field, "%s", bytes.constData());
}

} // namespace

LoginDialog::LoginDialog(const LoginRequest& request, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    const QMap<QString, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate("login_dialog"));
    userNameEdit = Named<QLineEdit>(controls, "userNameEdit");
    passwordEdit = Named<QLineEdit>(controls, "passwordEdit");
    auto* ok = Named<QPushButton>(controls, "okButton");
    auto* cancel = Named<QPushButton>(controls, "cancelButton");
    for (QLineEdit* edit : {userNameEdit, passwordEdit}) edit->setMaxLength(kLoginCharacters);
    userNameEdit->setText(QString::fromUtf8(request.userName != nullptr ? request.userName : ""));
    userNameEdit->setEnabled(request.userNameEnabled);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    (request.userNameEnabled ? userNameEdit : passwordEdit)->setFocus(Qt::OtherFocusReason);
}

void LoginDialog::Read(LoginAnswer& answer) const
{
    CopyTyped(userNameEdit->text(), answer.userName);
    CopyTyped(passwordEdit->text(), answer.password);
}
