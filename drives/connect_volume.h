#pragma once

class WindowContext;

// "Connect": the selected volume of the selected device to the chosen drive
// letter, with the credentials the system's version and the device's domain
// call for, asking the user when the first attempt is refused.
void ConnectSelectedVolume(WindowContext& window);
