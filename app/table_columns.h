#pragma once

#include <vector>

#include "platform/translations.h"

// The two tables' columns, described once: each column's title (shown
// translated), its width in pixels at 96 dpi and what it shows. Both
// front-ends make their columns from these, the handlers fill rows and copy
// them by them, and the tests measure what they say. A new column is a line
// here, its field's text in the table's own part, and its title's
// translations.

// What a column of the device table shows of a device.
enum class DeviceField { kName, kIp, kNetmask, kGateway };
// What a column of the volume table shows of a volume.
enum class VolumeField { kName, kLocation };

template <typename Field>
struct TableColumn {
    const char* title;
    int width;
    Field shows;
};

constexpr TableColumn<DeviceField> kDeviceColumns[] = {
    // Translators: the column of the devices' names.
    {CatalogText("Name"), 94, DeviceField::kName},
    // Translators: the column of the devices' IPv4 addresses.
    {CatalogText("IP"), 81, DeviceField::kIp},
    // Translators: the column of the devices' subnet masks.
    {CatalogText("Netmask"), 81, DeviceField::kNetmask},
    // Translators: the column of the devices' default gateways.
    {CatalogText("Gateway"), 81, DeviceField::kGateway},
};
constexpr TableColumn<VolumeField> kVolumeColumns[] = {
    // Translators: the column of the device's shared volumes (shares).
    {CatalogText("Volume Name"), 120, VolumeField::kName},
    // Translators: the column of the drive letter each volume is
    // connected to ("Z:"), empty for none.
    {CatalogText("Location"), 100, VolumeField::kLocation},
};

constexpr int kDeviceColumnCount = static_cast<int>(sizeof kDeviceColumns / sizeof kDeviceColumns[0]);
constexpr int kVolumeColumnCount = static_cast<int>(sizeof kVolumeColumns / sizeof kVolumeColumns[0]);

// The column that shows `field`, -1 for none.
constexpr int ColumnShowing(DeviceField field)
{
    for (int column = 0; column < kDeviceColumnCount; ++column) {
        if (kDeviceColumns[column].shows == field) return column;
    }
    return -1;
}

constexpr int ColumnShowing(VolumeField field)
{
    for (int column = 0; column < kVolumeColumnCount; ++column) {
        if (kVolumeColumns[column].shows == field) return column;
    }
    return -1;
}

// The columns the handlers read cells of, wherever the table puts them.
constexpr int kNameColumn = ColumnShowing(DeviceField::kName);
constexpr int kIpColumn = ColumnShowing(DeviceField::kIp);
constexpr int kNetmaskColumn = ColumnShowing(DeviceField::kNetmask);
constexpr int kGatewayColumn = ColumnShowing(DeviceField::kGateway);
constexpr int kVolumeNameColumn = ColumnShowing(VolumeField::kName);
constexpr int kLocationColumn = ColumnShowing(VolumeField::kLocation);

// A column as a front-end makes it: its title, untranslated, and its width
// in pixels at 96 dpi.
struct ColumnLook {
    const char* title;
    int width;
};

// The columns of the table with control id `table` (the device or the
// volume table), in order; none for another id.
std::vector<ColumnLook> ColumnsOf(int table);
