#pragma once

#include <string>
#include <vector>

#include "app/drive_inventory_record.h"
#include "platform/network_drives.h"
#include "protocol/volume_list.h"

char LetterOfEntry(int index);

// Rebuilds every entry from the letters' connections.
void RefreshDriveInventory(DriveInventory& driveInventory, NetworkDrives& drives);

// The drive-letter list: the letters offered, Z down to C, with the share
// path after a letter that carries one, and the free letter nearest Z
// chosen (-1 when none is free).
struct DriveLetterList {
    std::vector<std::string> items;
    int selected = -1;
};
DriveLetterList BuildDriveLetterList(const DriveInventory& driveInventory, NetworkDrives& drives);

// The volume table: each volume of the volume list with the letter it is
// connected to, matched by host (the device's name or address) and share.
// Shares compare without letter case; hosts too unless `exactHosts`.
struct VolumeRow {
    std::string name;
    std::string location;
};
std::vector<VolumeRow> BuildVolumeRows(const DriveInventory& driveInventory, const VolumeList& volumeList,
                                       const char* deviceName, const char* deviceIp, bool exactHosts);
