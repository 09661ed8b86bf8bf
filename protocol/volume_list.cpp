#include "protocol/volume_list.h"

#include <cstring>
#include <new>

#include "protocol/bounded_text.h"
#include "protocol/linked_list.h"

namespace {

bool VolumeListed(const VolumeList& volumeList, const char* name)
{
    for (const VolumeEntry* entry = volumeList.head; entry != nullptr; entry = entry->next) {
        if (std::strcmp(entry->name, name) == 0) return true;
    }
    return false;
}

void AppendVolume(VolumeList& volumeList, const char* piece, size_t length)
{
    char name[kVolumeNameSize];
    const size_t kept = Utf8PrefixLength(piece, length, sizeof name - 1);
    std::memcpy(name, piece, kept);
    name[kept] = '\0';
    if (VolumeListed(volumeList, name)) return;

    auto* entry = new (std::nothrow) VolumeEntry();
    if (entry == nullptr) return;
    std::memcpy(entry->name, name, sizeof name);
    AppendToList(volumeList, entry);
}

} // namespace

void FreeVolumeList(VolumeList& volumeList)
{
    ReleaseList(volumeList);
}

void AddVolumesFromAnswer(VolumeList& volumeList, const char* answer)
{
    const char* piece = answer;
    while (*piece != '\0') {
        const size_t length = std::strcspn(piece, ":");
        if (length > 0) AppendVolume(volumeList, piece, length);
        piece += length;
        if (*piece == ':') ++piece;
    }
}
