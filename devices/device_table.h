#pragma once

class WindowContext;

// The device table and what a click in it selects.

// Empties both tables and the address fields, runs a discovery and shows a
// row per device, in the table's order. `keepSelection` leaves deviceSelected as it is (after a
// static address change); otherwise it is cleared.
void RefreshDeviceTable(WindowContext& window, bool keepSelection = false);

// Copies the device of row `row`, whatever the boxes show: its row's cells
// (name, IP, netmask, gateway), its DHCP ("Enable" or "Disable", as the DHCP
// list says it) and hardware address, parted by tabs. Nothing without a row.
void CopyDevice(WindowContext& window, int row);

// A click on the title of `column`: the rows sorted by it, or the other way
// when they already are; the selected device stays selected and in sight,
// and nothing is asked of it. The order holds for the next discoveries.
void SortDeviceTable(WindowContext& window, int column);

// Makes the clicked row's device the selected device: the LAN box, the
// buttons that need the device in this computer's subnet, its volumes and
// its ssl answer.
void OnDeviceTableClick(WindowContext& window);
