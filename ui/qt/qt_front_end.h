#pragma once

#include <memory>

#include "protocol/protocol_services.h"
#include "ui/lumora_app.h"
#include "ui/qt/held_key_filter.h"
#include "ui/qt/painting_waits.h"

class QApplication;
class QtMainWindow;

// The Qt front-end of the application.
class QtFrontEnd final : public FrontEnd {
public:
    explicit QtFrontEnd(QApplication& application);
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;
    ~QtFrontEnd() override;
    ProtocolServices WindowProtocolServices(const ProtocolServices& system) override;
    MainWindowHost& CreateMainWindow() override;
    void ApplyLook() override;

private:
    QApplication& application_;
    PaintingClock clock_;
    std::unique_ptr<PaintingSocketLayer> sockets_;
    HeldKeyFilter heldKeys_;
    std::unique_ptr<QtMainWindow> window_;
};
