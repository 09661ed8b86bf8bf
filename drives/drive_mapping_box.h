#pragma once

#include "app/lumora_session.h"
#include "platform/network_drives.h"

class MainView;

// The drive-mapping box of the main window, filled from the inventory.

// Offers the letters in driveLetterChoice, the free one nearest Z chosen.
void FillDriveLetterList(MainView& view, const DriveInventory& driveInventory, NetworkDrives& drives);

// Empties volumeTable and shows the session's volume list with each
// volume's letter from its drive inventory, and over a letter the folder
// where its files are.
void ShowDeviceVolumes(MainView& view, const LumoraSession& session, NetworkDrives& drives, const char* deviceName,
                       const char* deviceIp, bool exactHosts = false);
// Copies the share path of the volume of row `volumeRow`,
// \\NAS-OFFICE\public, with its letter after a tab when it is mapped; the
// device is the selected row's. Nothing without both rows.
void CopyVolume(MainView& view, int volumeRow);

// The same for the device of a row of deviceTable, its texts read from the row.
void ShowDeviceRowVolumes(MainView& view, const LumoraSession& session, NetworkDrives& drives, int deviceRow,
                          bool exactHosts = false);
