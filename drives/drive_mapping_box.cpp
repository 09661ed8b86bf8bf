#include "drives/drive_mapping_box.h"

#include <QComboBox>
#include <QTableWidget>

#include "drives/drive_inventory.h"

void FillDriveLetterList(QComboBox* choice, NetworkDrives& drives)
{
    const DriveLetterList list = BuildDriveLetterList(drives);
    choice->clear();
    for (const std::string& item : list.items) choice->addItem(QString::fromStdString(item));
    choice->setCurrentIndex(list.selected);
}

void ShowDeviceVolumes(QTableWidget* table, const char* deviceName, const char* deviceIp, bool exactHosts)
{
    table->setRowCount(0);
    // Volume names are UTF-8, and shown as the device sent them.
    for (const VolumeRow& row : BuildVolumeRows(deviceName, deviceIp, exactHosts)) {
        const int i = table->rowCount();
        table->insertRow(i);
        table->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(row.name.c_str())));
        table->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(row.location)));
    }
}
