#pragma once

#include <string>
#include <vector>

#include "platform/network_drives.h"

// Every drive letter with the network share connected to it, Z first.
constexpr int kDriveLetterCount = 26;
constexpr int kRemoteTextSize = 256;

struct DriveEntry {
    char remoteHost[kRemoteTextSize];
    char remoteShare[kRemoteTextSize]; // everything after the host, sub-folders included
    char localName[8];                 // "Z:"
};

struct DriveInventory {
    DriveEntry entries[kDriveLetterCount]; // entries[0] is Z, entries[25] is A
};

extern DriveInventory driveInventory;

char LetterOfEntry(int index);

// Rebuilds every entry from the letters' connections.
void RefreshDriveInventory(NetworkDrives& drives);

// The drive-letter list: the letters offered, Z down to C, with the share
// path after a letter that carries one, and the free letter nearest Z
// chosen (-1 when none is free).
struct DriveLetterList {
    std::vector<std::string> items;
    int selected = -1;
};
DriveLetterList BuildDriveLetterList(NetworkDrives& drives);

// The volume table: each volume of the volume list with the letter it is
// connected to, matched by host (the device's name or address) and share.
// Shares compare without letter case; hosts too unless `exactHosts`.
struct VolumeRow {
    std::string name;
    std::string location;
};
std::vector<VolumeRow> BuildVolumeRows(const char* deviceName, const char* deviceIp, bool exactHosts);
