#pragma once

#include "platform/network_drives.h"

class MainView;

// The drive-mapping box of the main window, filled from the inventory.

// Offers the letters in driveLetterChoice, the free one nearest Z chosen.
void FillDriveLetterList(MainView& view, NetworkDrives& drives);

// Empties volumeTable and shows the volume list with each volume's letter,
// and over a letter the folder where its files are.
void ShowDeviceVolumes(MainView& view, NetworkDrives& drives, const char* deviceName, const char* deviceIp,
                       bool exactHosts = false);
// The same for the device of a row of deviceTable, its texts read from the row.
void ShowDeviceRowVolumes(MainView& view, NetworkDrives& drives, int deviceRow, bool exactHosts = false);
