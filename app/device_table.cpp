/*
 * Fills the device table from a discovery and makes the clicked row the window's current device. A
 * refresh empties both tables and the address fields, runs the discovery and rebuilds the rows
 * from deviceList. A click then reads its row back from the table's cells, looks up the matching
 * record by address, and passes the address on through the global selectionContext to the volume
 * and SSL queries. The fields must be filled before the buttons are set, because the subnet test
 * reads them.
 */
#include "app/device_table.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "app/busy_cursor.h"
#include "app/ipv4_address_field.h"
#include "app/main_dialog.h"
#include "drives/drive_mapping_box.h"
#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoints.h"
#include "protocol/selection_context.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kIpColumn = 1;
constexpr int kNetmaskColumn = 2;
constexpr int kGatewayColumn = 3;
// Positions in dhcpChoice's item list, so the template has to list the disabling choice first.
constexpr int kDhcpDisable = 0;
constexpr int kDhcpEnable = 1;

// An address in network order as the field's 32-bit value, first part most significant.
uint32_t FieldValue(uint32_t networkOrder)
{
    uint8_t bytes[4];
    AddressBytes(networkOrder, bytes);
    // Bytes 192, 168, 0, 32 give 0xC0A80020. The casts come before the shifts because a byte
    // promotes to signed int, where 192 << 24 would not fit.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A cell without an item reads as empty text, so callers can pass constData() on without a null
// check.
QByteArray CellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item != nullptr ? item->text().toUtf8() : QByteArray();
}

void SetRow(QTableWidget* table, int row, const DeviceRecord& record)
{
    // The order must match the column constants, since the index here is the column number.
    const char* texts[] = {record.name, record.ipText, record.netmaskText, record.gatewayText};
    for (int column = 0; column < 4; ++column) {
        // The table takes ownership of each item and deletes it when the row goes.
        table->setItem(row, column, new QTableWidgetItem(QString::fromUtf8(texts[column])));
    }
}

void EnableDeviceButtons(MainDialog& window, bool enabled)
{
    window.connectButton->setEnabled(enabled);
    window.disconnectButton->setEnabled(enabled);
    window.configButton->setEnabled(enabled);
}

// Whether the device's address lies in the subnet, by the shown netmask, of
// the local address it answered through.
bool InLocalSubnet(const MainDialog& window, int endpointIndex)
{
    // Checked before the index is used on localAddress; a false result leaves the device buttons
    // disabled.
    if (endpointIndex < 0 || endpointIndex >= endpointTable.endpointCount) return false;
    int device[4];
    int mask[4];
    window.addressField->Parts(device);
    window.netmaskField->Parts(mask);
    uint32_t local = 0;
    if (ParseIpv4Text(endpointTable.localAddress[endpointIndex], &local) == 0) return false;
    uint8_t localParts[4];
    AddressBytes(local, localParts);
    for (int k = 0; k < 4; ++k) {
        if ((localParts[k] & mask[k]) != (device[k] & mask[k])) return false;
    }
    return true;
}

// Only a leading '1' counts as DHCP. The address fields are locked then, and opened again for a
// device with a fixed address.
void ShowDhcpFlag(MainDialog& window, const DeviceRecord& record)
{
    const bool dhcp = record.dhcpFlag[0] == '1';
    window.dhcpChoice->setCurrentIndex(dhcp ? kDhcpEnable : kDhcpDisable);
    window.addressField->setEnabled(!dhcp);
    window.gatewayField->setEnabled(!dhcp);
    window.netmaskField->setEnabled(!dhcp);
}

} // namespace

void RefreshDeviceTable(MainDialog& window, bool keepSelection)
{
    window.deviceTable->setRowCount(0);
    window.volumeTable->setRowCount(0);
    window.addressField->Clear();
    window.netmaskField->Clear();
    window.gatewayField->Clear();

    window.refreshButton->setEnabled(false);
    {
        // The scope ends the busy cursor as soon as the discovery returns, before the button is
        // enabled again.
        BusyCursor busy;
        DiscoverDevices(3, 3);
    }
    window.refreshButton->setEnabled(true);

    int row = 0;
    // Rows follow the list from its head, so row n shows the nth record until the next refresh.
    for (const DeviceRecord* record = deviceList.head; record != nullptr; record = record->next, ++row) {
        window.deviceTable->insertRow(row);
        SetRow(window.deviceTable, row, *record);
    }
    if (!keepSelection) window.deviceSelected = 0;
}

void OnDeviceTableClick(MainDialog& window)
{
    window.deviceSelected = 1;
    QTableWidget* table = window.deviceTable;
    table->setFocus(Qt::MouseFocusReason);
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    // A click below the last row arrives here with nothing selected; the fields and
    // selectionContext keep their earlier contents.
    if (selected.isEmpty()) return;
    const int row = selected.first()->row();

    const QByteArray ip = CellText(table, row, kIpColumn);
    CopyTextField(selectionContext.deviceAddress, ip.constData());
    window.addressField->SetAddress(FieldValue(InetAddr(ip.constData())));

    const DeviceRecord* record = FindDeviceByAddress(ip.constData());
    if (record != nullptr) ShowDhcpFlag(window, *record);
    // Has to come before InLocalSubnet, which takes both the device address and the mask from the
    // fields.
    window.netmaskField->SetAddress(FieldValue(InetAddr(CellText(table, row, kNetmaskColumn).constData())));
    // Without its record the endpoint is unknown, and so is the subnet.
    EnableDeviceButtons(window, record != nullptr && InLocalSubnet(window, record->endpointIndex));

    const uint32_t gateway = InetAddr(CellText(table, row, kGatewayColumn).constData());
    // A gateway of zero is shown as a blank field, not as 0.0.0.0.
    if (gateway == 0) {
        window.gatewayField->Clear();
    } else {
        window.gatewayField->SetAddress(FieldValue(gateway));
    }

    {
        BusyCursor busy;
        QueryVolumes();
        // Emptied first, so that a value from an earlier device cannot remain if the query stores
        // nothing.
        CopyTextField(selectionContext.ssl, "");
        QuerySsl();
    }
    CopyTextField(selectionContext.shareHost, ip.constData());
    const QByteArray name = CellText(table, row, kNameColumn);
    ShowDeviceVolumes(window.volumeTable, name.constData(), ip.constData());
}
