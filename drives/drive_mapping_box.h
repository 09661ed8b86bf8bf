#pragma once

#include "platform/network_drives.h"

class QComboBox;
class QTableWidget;

// The drive-mapping box of the main window, filled from the inventory.

// Empties `choice` and offers the letters, the free one nearest Z chosen.
void FillDriveLetterList(QComboBox* choice, NetworkDrives& drives);

// Empties `table` and shows the volume list with each volume's letter.
void ShowDeviceVolumes(QTableWidget* table, const char* deviceName, const char* deviceIp,
                       bool exactHosts = false);
