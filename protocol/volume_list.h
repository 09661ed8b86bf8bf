#pragma once

#include <cstdint>

// The selected device's volumes, in the order of its answer, no name twice.
// Names are UTF-8 as the device sent them.
constexpr int kVolumeNameSize = 256;
struct VolumeEntry {
    char name[kVolumeNameSize];
    VolumeEntry* next;
};

struct VolumeList {
    int32_t count;
    VolumeEntry* head;
    VolumeEntry* tail;
};

void FreeVolumeList(VolumeList& volumeList);

// Adds the volumes of a colon-separated answer: runs of ":" separate like
// one, empty pieces are skipped, names already listed are not added again.
// Names of 256 bytes or more are cut to fit.
void AddVolumesFromAnswer(VolumeList& volumeList, const char* answer);
