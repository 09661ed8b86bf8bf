#pragma once

#include <memory>

#include "app/lumora_app.h"

class QApplication;
class QtMainWindow;

// The Qt front-end of the application.
class QtFrontEnd final : public FrontEnd {
public:
    explicit QtFrontEnd(QApplication& application);
    ~QtFrontEnd() override;
    MainWindowHost& CreateMainWindow() override;
    void ApplyLook() override;

private:
    QApplication& application_;
    std::unique_ptr<QtMainWindow> window_;
};
