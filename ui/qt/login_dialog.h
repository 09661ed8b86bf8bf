#pragma once

#include <QDialog>

#include "app/dialog_services.h"

class QLineEdit;

// The login dialog: a user name and a masked password, each at most 16
// bytes in UTF-8 (what the device's field holds), OK (the default) and
// Cancel. An edit takes no character that would not fit, so what is typed
// is what is sent.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const LoginRequest& request, QWidget* parent = nullptr);

    // What was typed. The password edit is emptied, and the text it held
    // wiped as far as the edit lets go of it.
    void Read(LoginAnswer& answer);

    QLineEdit* userNameEdit = nullptr;
    QLineEdit* passwordEdit = nullptr;
};
