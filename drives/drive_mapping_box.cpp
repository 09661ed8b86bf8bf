#include "drives/drive_mapping_box.h"

#include <string>
#include <vector>

#include "app/main_view.h"
#include "app/table_columns.h"
#include "drives/drive_inventory.h"
#include "platform/translations.h"

namespace {

const std::string& VolumeFieldText(const VolumeRow& row, VolumeField field)
{
    switch (field) {
    case VolumeField::kName: return row.name;
    case VolumeField::kLocation: return row.location;
    }
    return row.name;
}

// A volume's row: a cell per column, in the table's order.
std::vector<std::string> VolumeCells(const VolumeRow& row)
{
    std::vector<std::string> cells;
    for (const auto& column : kVolumeColumns) cells.push_back(VolumeFieldText(row, column.shows));
    return cells;
}

} // namespace

void FillDriveLetterList(MainView& view, const DriveInventory& driveInventory, NetworkDrives& drives)
{
    const DriveLetterList list = BuildDriveLetterList(driveInventory, drives);
    view.SetItems(kDriveLetterChoice, list.items);
    view.ChooseItem(kDriveLetterChoice, list.selected);
}

void ShowDeviceVolumes(MainView& view, const LumoraSession& session, NetworkDrives& drives, const char* deviceName,
                       const char* deviceIp, bool exactHosts)
{
    view.DeleteAllRows(kVolumeTable);
    // Volume names are UTF-8, and shown as the device sent them.
    int index = 0;
    for (const VolumeRow& row :
         BuildVolumeRows(session.driveInventory, session.volumeList, deviceName, deviceIp, exactHosts)) {
        view.AppendRow(kVolumeTable, VolumeCells(row));
        char folder[512] = {};
        if (!row.location.empty() && drives.LetterFolder(row.location[0], folder, sizeof folder)) {
            // Translators: the tip of a drive letter's cell: {1} is the folder
            // where the share's files are.
            view.SetCellTip(kVolumeTable, index, kLocationColumn, TranslateFilled("Files in {1}", {folder}));
        }
        ++index;
    }
}

void CopyVolume(MainView& view, int volumeRow)
{
    const int deviceRow = view.SelectedRow(kDeviceTable);
    // The volumes shown are the selected device's.
    if (deviceRow == kNoRow || volumeRow < 0 || volumeRow >= view.RowCount(kVolumeTable)) return;
    const std::string location = view.CellText(kVolumeTable, volumeRow, kLocationColumn);
    view.CopyText("\\\\" + view.CellText(kDeviceTable, deviceRow, kNameColumn) + "\\" +
                  view.CellText(kVolumeTable, volumeRow, kVolumeNameColumn) +
                  (location.empty() ? "" : "\t" + location));
}

void ShowDeviceRowVolumes(MainView& view, const LumoraSession& session, NetworkDrives& drives, int deviceRow,
                          bool exactHosts)
{
    ShowDeviceVolumes(view, session, drives, view.CellText(kDeviceTable, deviceRow, kNameColumn).c_str(),
                      view.CellText(kDeviceTable, deviceRow, kIpColumn).c_str(), exactHosts);
}
