#pragma once

class WindowContext;

// The device table and what a click in it selects.

// Empties both tables and the address fields, runs a discovery and shows a
// row per device. `keepSelection` leaves deviceSelected as it is (after a
// static address change); otherwise it is cleared.
void RefreshDeviceTable(WindowContext& window, bool keepSelection = false);

// Makes the clicked row's device the selected device: the LAN box, the
// buttons that need the device in this computer's subnet, its volumes and
// its ssl answer.
void OnDeviceTableClick(WindowContext& window);
