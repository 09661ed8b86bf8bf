#include "devices/device_table.h"

#include <string>
#include <vector>

#include "app/exchange_progress.h"
#include "app/window_context.h"
#include "devices/device_cells.h"
#include "devices/device_order.h"
#include "platform/translations.h"
#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoint_faults.h"
#include "protocol/endpoints.h"
#include "protocol/selection_context.h"

namespace {

constexpr int kDhcpDisable = 0;
constexpr int kDhcpEnable = 1;

void EnableDeviceButtons(MainView& view, bool enabled)
{
    view.SetEnabled(kConnectButton, enabled);
    view.SetEnabled(kDisconnectButton, enabled);
    view.SetEnabled(kConfigButton, enabled);
}

// Whether the device's address lies in the subnet, by the shown netmask, of
// the local address it answered through.
bool InLocalSubnet(const MainView& view, const EndpointTable& endpointTable, int endpointIndex)
{
    if (endpointIndex < 0 || endpointIndex >= endpointTable.endpointCount) return false;
    int device[4];
    int mask[4];
    // Device address and netmask are read back from the fields, not from the record, so both
    // fields must already show the clicked device when this runs.
    view.AddressParts(kAddressField, device);
    view.AddressParts(kNetmaskField, mask);
    uint32_t local = 0;
    if (ParseIpv4Text(endpointTable.localAddress[endpointIndex], &local) == 0) return false;
    uint8_t localParts[4];
    AddressBytes(local, localParts);
    for (int k = 0; k < 4; ++k) {
        if ((localParts[k] & mask[k]) != (device[k] & mask[k])) return false;
    }
    return true;
}

// The rows of the last discovery, in the table's order; their number.
int ShowDeviceRows(WindowContext& window)
{
    MainView& view = window.View();
    const std::vector<const DeviceRecord*> records = DevicesInOrder(window.Session().deviceList, window.deviceOrder);
    for (const DeviceRecord* record : records) {
        view.AppendRow(kDeviceTable, DeviceCells(*record));
    }
    view.ShowSortOrder(kDeviceTable, window.deviceOrder);
    return static_cast<int>(records.size());
}

int RowOfAddress(const MainView& view, const std::string& ip)
{
    for (int row = 0; row < view.RowCount(kDeviceTable); ++row) {
        if (view.CellText(kDeviceTable, row, kIpColumn) == ip) return row;
    }
    return kNoRow;
}

// With DHCP on, the three address fields are locked; any flag text that does not start with '1',
// an empty one included, counts as off and opens them.
void ShowDhcpFlag(MainView& view, const DeviceRecord& record)
{
    const bool dhcp = record.dhcpFlag[0] == '1';
    view.ChooseItem(kDhcpChoice, dhcp ? kDhcpEnable : kDhcpDisable);
    view.SetEnabled(kAddressField, !dhcp);
    view.SetEnabled(kGatewayField, !dhcp);
    view.SetEnabled(kNetmaskField, !dhcp);
}

} // namespace

void RefreshDeviceTable(WindowContext& window, bool keepSelection)
{
    MainView& view = window.View();
    LumoraSession& session = window.Session();
    view.DeleteAllRows(kDeviceTable);
    view.DeleteAllRows(kVolumeTable);
    view.BlankAddress(kAddressField);
    view.BlankAddress(kNetmaskField);
    view.BlankAddress(kGatewayField);

    view.SetEnabled(kRefreshButton, false);
    {
        ExchangeProgress progress(view, SearchingText(session.endpointTable), DiscoveryMilliseconds());
        DiscoverDevices(session, 3, 3);
    }
    view.SetEnabled(kRefreshButton, true);
    // Silence where the program could listen is most often a firewall that
    // drops the answers; an empty table alone would not say so.
    if (session.deviceList.head == nullptr && ListeningEndpointCount(session) > 0) {
        view.ShowNotice(NoAnswerNoticeText(window.Services().facts));
    }

    const int found = ShowDeviceRows(window);
    // The table fills where the focus may not be; the notice above is heard
    // by itself.
    if (found > 0) view.Announce(DevicesFoundText(found));
    // The table shows one of two devices at an address; the line says so,
    // after the count, which the Windows line would show in its place.
    if (session.addressConflicts.count > 0) view.ShowNotice(AddressConflictNoticeText(session.addressConflicts));
    if (!keepSelection) window.deviceSelected = 0;
}

void CopyDevice(WindowContext& window, int row)
{
    MainView& view = window.View();
    if (row < 0 || row >= view.RowCount(kDeviceTable)) return;
    const std::string ip = view.CellText(kDeviceTable, row, kIpColumn);
    const DeviceRecord* record = FindDeviceByAddress(window.Session().deviceList, ip.c_str());
    if (record == nullptr) return;
    char hardware[kHwAddressTextSize];
    FormatHardwareAddress(record->hwAddress, hardware);
    // The row's cells, then what the boxes show of the device beside it,
    // the DHCP choice in the words the box shows.
    std::string text;
    for (const std::string& cell : DeviceCells(*record)) text += cell + '\t';
    view.CopyText(text + Translate(record->dhcpFlag[0] == '1' ? CatalogText("Enable") : CatalogText("Disable")) + '\t' +
                  hardware);
}

// Rows are tied to their devices by the IP text, so the selection is found
// again by it; the boxes and the selected device stay as they are.
void SortDeviceTable(WindowContext& window, int column)
{
    const SortOrder order = SortOrderAfterTitleClick(window.deviceOrder, column);
    if (order.column == window.deviceOrder.column && order.descending == window.deviceOrder.descending) return;
    window.deviceOrder = order;
    MainView& view = window.View();
    const int selected = view.SelectedRow(kDeviceTable);
    const std::string selectedIp = selected != kNoRow ? view.CellText(kDeviceTable, selected, kIpColumn) : "";
    view.DeleteAllRows(kDeviceTable);
    ShowDeviceRows(window);
    if (selected != kNoRow) view.SelectRow(kDeviceTable, RowOfAddress(view, selectedIp));
}

void OnDeviceTableClick(WindowContext& window)
{
    MainView& view = window.View();
    LumoraSession& session = window.Session();
    SelectionContext& selectionContext = session.selectionContext;
    window.deviceSelected = 1;
    view.Focus(kDeviceTable);
    const int row = view.SelectedRow(kDeviceTable);
    if (row == kNoRow) return;

    const std::string ip = view.CellText(kDeviceTable, row, kIpColumn);
    CopyTextField(selectionContext.deviceAddress, ip.c_str());
    view.SetAddress(kAddressField, AddressNumber(InetAddr(ip.c_str())));

    const DeviceRecord* record = FindDeviceByAddress(session.deviceList, ip.c_str());
    if (record != nullptr) ShowDhcpFlag(view, *record);
    view.SetAddress(kNetmaskField, AddressNumber(InetAddr(view.CellText(kDeviceTable, row, kNetmaskColumn).c_str())));
    // Without its record the endpoint is unknown, and so is the subnet.
    EnableDeviceButtons(view, record != nullptr && InLocalSubnet(view, session.endpointTable, record->endpointIndex));

    const uint32_t gateway = InetAddr(view.CellText(kDeviceTable, row, kGatewayColumn).c_str());
    if (gateway == 0) {
        view.BlankAddress(kGatewayField);
    } else {
        view.SetAddress(kGatewayField, AddressNumber(gateway));
    }

    {
        ExchangeProgress progress(view, AnswerText(), 2 * QuestionMilliseconds());
        QueryVolumes(session);
        CopyTextField(selectionContext.ssl, "");
        QuerySsl(session);
    }
    CopyTextField(selectionContext.shareHost, ip.c_str());
    window.Requests().ShowVolumes(view.CellText(kDeviceTable, row, kNameColumn).c_str(), ip.c_str());
}
