#pragma once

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
