#include "app/main_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "app/about_dialog.h"
#include "app/device_table.h"
#include "app/dialog_builder.h"
#include "app/ipv4_address_field.h"
#include "drives/drive_inventory.h"
#include "drives/drive_mapping_box.h"
#include "protocol/device_list.h"
#include "protocol/endpoint_faults.h"
#include "protocol/endpoints.h"

namespace {

template <typename Control>
Control* Bound(const QMap<QString, QWidget*>& controls, const char* name)
{
    auto* control = qobject_cast<Control*>(controls.value(name));
    // The template is built into the program: a missing control is a build fault.
    if (control == nullptr) qFatal("main window template has no control %s of the right kind", name);
    control->setObjectName(name);
    return control;
}

void SetColumns(QTableWidget* table, const QStringList& titles, const QList<int>& widths)
{
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < widths.size(); ++i) {
        table->setColumnWidth(i, widths[i]);
        table->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace

MainDialog::MainDialog(NetworkDrives& networkDrives, MessageBoxService* messageService, QWidget* parent)
    : QDialog(parent),
      drives(networkDrives),
      messages(messageService != nullptr ? *messageService : qtMessages_),
      qtMessages_(this)
{
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BindControls();
    SetUpTables();

    connect(refreshButton, &QPushButton::clicked, this, [this] { RefreshDeviceTable(*this); });
    connect(aboutButton, &QPushButton::clicked, this, &MainDialog::ShowAbout);
    connect(exitButton, &QPushButton::clicked, this, &MainDialog::Exit);
    deviceTable->viewport()->installEventFilter(this);
}

MainDialog::~MainDialog() = default;

void MainDialog::BindControls()
{
    const QMap<QString, QWidget*> controls = BuildDialog(*this, LoadDialogTemplate("main_dialog"));
    deviceTable = Bound<QTableWidget>(controls, "deviceTable");
    volumeTable = Bound<QTableWidget>(controls, "volumeTable");
    addressField = Bound<Ipv4AddressField>(controls, "addressField");
    netmaskField = Bound<Ipv4AddressField>(controls, "netmaskField");
    gatewayField = Bound<Ipv4AddressField>(controls, "gatewayField");
    dhcpChoice = Bound<QComboBox>(controls, "dhcpChoice");
    driveLetterChoice = Bound<QComboBox>(controls, "driveLetterChoice");
    refreshButton = Bound<QPushButton>(controls, "refreshButton");
    configButton = Bound<QPushButton>(controls, "configButton");
    applyButton = Bound<QPushButton>(controls, "applyButton");
    connectButton = Bound<QPushButton>(controls, "connectButton");
    disconnectButton = Bound<QPushButton>(controls, "disconnectButton");
    exitButton = Bound<QPushButton>(controls, "exitButton");
    aboutButton = Bound<QPushButton>(controls, "aboutButton");
}

void MainDialog::SetUpTables()
{
    SetColumns(deviceTable, {"Name", "IP", "Netmask", "Gateway"}, {94, 81, 81, 81});
    // The volume table has a font of its own; Qt falls back to a near one
    // where this face is missing.
    QFont volumeFont("ITC Officina Sans");
    volumeFont.setPixelSize(12);
    volumeFont.setWeight(QFont::Thin);
    volumeTable->setFont(volumeFont);
    SetColumns(volumeTable, {"Volume Name", "Location"}, {120, 100});
}

void MainDialog::Initialise()
{
    RefreshDriveInventory(drives);
    FillDriveLetterList(driveLetterChoice, drives);
    RefreshDeviceTable(*this);
    deviceSelected = 0;
    TellEndpointFaults();
    deviceTable->setFocus(Qt::OtherFocusReason);
}

// An endpoint that cannot listen finds nothing; an empty table alone would
// look like a network without devices.
void MainDialog::TellEndpointFaults()
{
    char text[1024];
    if (DescribeEndpointFaults(text, sizeof text) == 0) return;
    messages.Show(QString::fromUtf8(text), QStringLiteral("Warning"), MessageIcon::Exclamation);
}

void MainDialog::ShowAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainDialog::Exit()
{
    FreeDeviceList();
    CloseEndpoints();
    done(QDialog::Rejected);
}

// A close request from the title bar closes the endpoints; the device list
// is left to the end of the process.
void MainDialog::closeEvent(QCloseEvent* event)
{
    CloseEndpoints();
    QDialog::closeEvent(event);
}

// Enter, while no push button has the focus, ends the window as OK; Esc ends
// it as Cancel. Neither runs the Exit or close steps.
void MainDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else {
            done(QDialog::Accepted);
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

// A finished left click in the device table, after the table moved its
// selection. A click below the last row leaves no row selected, as in the
// classic list control.
bool MainDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == deviceTable->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            if (!deviceTable->indexAt(mouse->position().toPoint()).isValid()) deviceTable->clearSelection();
            OnDeviceTableClick(*this);
        }
    }
    return QDialog::eventFilter(watched, event);
}
