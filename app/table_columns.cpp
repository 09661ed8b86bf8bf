#include "app/table_columns.h"

#include "app/main_view.h"

// The handlers read these columns' cells: a table without one is a build fault.
static_assert(kNameColumn >= 0 && kIpColumn >= 0 && kNetmaskColumn >= 0 && kGatewayColumn >= 0);
static_assert(kVolumeNameColumn >= 0 && kLocationColumn >= 0);

namespace {

template <typename Field, int count>
std::vector<ColumnLook> Looks(const TableColumn<Field> (&columns)[count])
{
    std::vector<ColumnLook> looks;
    for (const TableColumn<Field>& column : columns) looks.push_back({column.title, column.width});
    return looks;
}

} // namespace

std::vector<ColumnLook> ColumnsOf(int table)
{
    if (table == kDeviceTable) return Looks(kDeviceColumns);
    if (table == kVolumeTable) return Looks(kVolumeColumns);
    return {};
}
