#pragma once

#include <QDialog>

#include "app/message_box.h"
#include "platform/network_drives.h"

class Ipv4AddressField;
class QComboBox;
class QPushButton;
class QTableWidget;

// The program's one window. It routes each event to its handler and holds
// the controls the handlers read and change.
class MainDialog : public QDialog {
    Q_OBJECT
public:
    MainDialog(NetworkDrives& drives, MessageBoxService* messages = nullptr, QWidget* parent = nullptr);
    ~MainDialog() override;

    // Fills the drive-mapping box, then the device table (the first
    // discovery): run once, before the window is shown.
    void Initialise();

    QTableWidget* deviceTable = nullptr;
    QTableWidget* volumeTable = nullptr;
    Ipv4AddressField* addressField = nullptr;
    Ipv4AddressField* netmaskField = nullptr;
    Ipv4AddressField* gatewayField = nullptr;
    QComboBox* dhcpChoice = nullptr;
    QComboBox* driveLetterChoice = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* configButton = nullptr;
    QPushButton* applyButton = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* disconnectButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* aboutButton = nullptr;

    // 1 once deviceTable was clicked since it was last filled.
    int deviceSelected = 0;

    NetworkDrives& drives;
    MessageBoxService& messages;

    void ShowAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindControls();
    void SetUpTables();
    void TellEndpointFaults();
    void Exit();

    QtMessageBoxService qtMessages_;
};
