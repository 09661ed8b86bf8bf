#pragma once

#include <QDialog>

#include "app/dialog_services.h"

class QLineEdit;

// The login dialog: a user name and a masked password, each at most 16
// characters, OK (the default) and Cancel.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const LoginRequest& request, QWidget* parent = nullptr);

    // What was typed, each cut to its field.
    void Read(LoginAnswer& answer) const;

    QLineEdit* userNameEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
};
