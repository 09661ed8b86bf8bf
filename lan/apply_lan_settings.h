#pragma once

class WindowContext;

// "Apply": a static configuration or DHCP for the selected device, after the
// administrator login, then a new discovery.
void ApplyLanSettings(WindowContext& window);

// A choice made by the user in dhcpChoice: "Enable" disables the three
// address fields, "Disable" enables them.
void OnDhcpChoiceChanged(WindowContext& window);
