#pragma once

#include "app/dialog_services.h"

class QWidget;

// The program's boxes on Qt, over `parent`.
class QtDialogServices : public DialogServices {
public:
    explicit QtDialogServices(QWidget* parent) : parent_(parent) {}
    void ShowMessage(const char* text, const char* caption, MessageIcon icon) override;
    int AskYesNo(const char* text, const char* caption) override;
    void ShowAbout() override;
    int RunLoginDialog(const LoginRequest& request, LoginAnswer& answer) override;
    int RunDriveInUseDialog() override;

private:
    QWidget* parent_;
};
