/*
 * Turns a device's record into a table row by walking the column descriptions, so a change of
 * column order there carries over to the cells here.
 */
#include "devices/device_cells.h"

const char* DeviceFieldText(const DeviceRecord& record, DeviceField field)
{
    switch (field) {
    case DeviceField::kName: return record.name;
    case DeviceField::kIp: return record.ipText;
    case DeviceField::kNetmask: return record.netmaskText;
    case DeviceField::kGateway: return record.gatewayText;
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::vector<std::string> DeviceCells(const DeviceRecord& record)
{
    std::vector<std::string> cells;
    for (const auto& column : kDeviceColumns) cells.emplace_back(DeviceFieldText(record, column.shows));
    return cells;
}
