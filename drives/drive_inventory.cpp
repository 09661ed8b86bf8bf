#include "drives/drive_inventory.h"

#include <cstdio>
#include <cstring>

#include "platform/name_case.h"
#include "protocol/bounded_text.h"

namespace {

bool Offered(int kind, char letter)
{
    if (letter == 'A' || letter == 'B') return false;
    return kind != kDriveRemovable && kind != kDriveFixed && kind != kDriveCdRom && kind != kDriveRamDisk;
}

void ReadConnection(DriveEntry& entry, NetworkDrives& drives)
{
    char remote[kRemoteTextSize] = {};
    if (drives.GetConnection(entry.localName[0], remote, sizeof remote) == 0) {
        entry.remoteHost[0] = '\0';
        entry.remoteShare[0] = '\0';
        return;
    }
    // "\\host\share": the host runs from position 2 to the next backslash.
    const char* separator = std::strlen(remote) > 2 ? std::strchr(remote + 2, '\\') : nullptr;
    if (separator == nullptr) return;
    CopyBytesAsText(entry.remoteHost, sizeof entry.remoteHost, remote + 2,
                    static_cast<size_t>(separator - (remote + 2)));
    CopyTextField(entry.remoteShare, separator + 1);
}

bool SameText(const char* a, const char* b, bool ignoreCase)
{
    return ignoreCase ? SameNameIgnoringCase(a, b) : std::strcmp(a, b) == 0;
}

} // namespace

char LetterOfEntry(int index)
{
    return static_cast<char>('Z' - index);
}

void RefreshDriveInventory(DriveInventory& driveInventory, NetworkDrives& drives)
{
    for (int i = 0; i < kDriveLetterCount; ++i) {
        DriveEntry& entry = driveInventory.entries[i];
        std::snprintf(entry.localName, sizeof entry.localName, "%c:", LetterOfEntry(i));
        ReadConnection(entry, drives);
    }
}

DriveLetterList BuildDriveLetterList(const DriveInventory& driveInventory, NetworkDrives& drives)
{
    DriveLetterList list;
    for (int i = 0; i < kDriveLetterCount; ++i) {
        const DriveEntry& entry = driveInventory.entries[i];
        const char letter = LetterOfEntry(i);
        if (!Offered(drives.DriveType(letter), letter)) continue;
        std::string item = entry.localName;
        if (entry.remoteHost[0] != '\0' && entry.remoteShare[0] != '\0') {
            item += std::string(" \\\\") + entry.remoteHost + "\\" + entry.remoteShare;
        } else if (list.selected < 0) {
            list.selected = static_cast<int>(list.items.size());
        }
        list.items.push_back(item);
    }
    return list;
}

std::vector<VolumeRow> BuildVolumeRows(const DriveInventory& driveInventory, const VolumeList& volumeList,
                                       const char* deviceName, const char* deviceIp, bool exactHosts)
{
    std::vector<VolumeRow> rows;
    for (const VolumeEntry* volume = volumeList.head; volume != nullptr; volume = volume->next) {
        VolumeRow row{volume->name, ""};
        for (const DriveEntry& entry : driveInventory.entries) {
            const bool host = SameText(entry.remoteHost, deviceName, !exactHosts) ||
                              SameText(entry.remoteHost, deviceIp, !exactHosts);
            // A later match wins: the letter nearest A.
            if (host && SameText(entry.remoteShare, volume->name, true)) row.location = entry.localName;
        }
        rows.push_back(row);
    }
    return rows;
}
