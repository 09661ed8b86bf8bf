#include "ui/qt/login_dialog.h"

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include <cstdio>

#include "platform/secret_memory.h"
#include "ui/qt/dialog_builder.h"

namespace {

constexpr int kLoginBytes = kLoginTextSize - 1;
const QColor kLegibleDisabledText(0x59, 0x59, 0x59);

template <typename Control>
Control* Named(const QMap<QString, QWidget*>& controls, const char* name)
{
    auto* control = qobject_cast<Control*>(controls.value(name));
    if (control == nullptr) qFatal("login dialog template has no control %s of the right kind", name);
    control->setObjectName(name);
    return control;
}

// Refuses an edit whose text would be longer in UTF-8 than the field holds.
class FieldBytesValidator final : public QValidator {
public:
    explicit FieldBytesValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int&) const override
    {
        QByteArray bytes = input.toUtf8();
        const bool fits = bytes.size() <= kLoginBytes;
        WipeSecret(bytes.data(), static_cast<size_t>(bytes.size()));
        return fits ? Acceptable : Invalid;
    }
};

// The text as UTF-8 in the field. The edit refused what would not fit, so
// the cut below is only a guard: it never splits a character.
void CopyTyped(const QString& text, char (&field)[kLoginTextSize])
{
    QByteArray bytes = text.toUtf8();
    int length = bytes.size() < kLoginBytes ? static_cast<int>(bytes.size()) : kLoginBytes;
    while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::snprintf(field, sizeof field, "%.*s", length, bytes.constData());
    WipeSecret(bytes.data(), static_cast<size_t>(bytes.size()));
}

// A disabled edit's text dark enough to read (over 6:1 on its face, where
// the style's grey gives 1.5:1), still lighter than an enabled edit's: the
// fixed user name is there to be read, not changed.
void ShowLegiblyWhenDisabled(QLineEdit& edit)
{
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, kLegibleDisabledText);
    edit.setPalette(palette);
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
    auto* fieldBytes = new FieldBytesValidator(this);
    for (QLineEdit* edit : {userNameEdit, passwordEdit}) {
        // A character takes one byte or more: the byte bound is the tighter.
        edit->setMaxLength(kLoginBytes);
        edit->setValidator(fieldBytes);
    }
    // Which device or share: said with the dialog, not shown.
    setAccessibleDescription(QString::fromUtf8(request.purpose != nullptr ? request.purpose : ""));
    userNameEdit->setText(QString::fromUtf8(request.userName != nullptr ? request.userName : ""));
    userNameEdit->setEnabled(request.userNameEnabled);
    ShowLegiblyWhenDisabled(*userNameEdit);
    ok->setAutoDefault(true);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    (request.userNameEnabled ? userNameEdit : passwordEdit)->setFocus(Qt::OtherFocusReason);
}

void LoginDialog::Read(LoginAnswer& answer)
{
    CopyTyped(userNameEdit->text(), answer.userName);
    QString password = passwordEdit->text();
    // Once the edit holds another text, this copy is the last of the old one.
    passwordEdit->clear();
    CopyTyped(password, answer.password);
    WipeSecret(password.data(), static_cast<size_t>(password.size()) * sizeof(QChar));
}
