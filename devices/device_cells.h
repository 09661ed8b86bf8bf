#pragma once

#include <string>
#include <vector>

#include "app/table_columns.h"
#include "protocol/device_list.h"

// What the device table's columns show of a device's record.

// The record's text for `field`.
const char* DeviceFieldText(const DeviceRecord& record, DeviceField field);

// The record's row: a cell per column, in the table's order.
std::vector<std::string> DeviceCells(const DeviceRecord& record);
