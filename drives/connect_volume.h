#pragma once

#include <cstdint>

struct WindowContext;

// 1 when the user chose OK in the last drive-in-use dialog, else 0.
extern int32_t driveInUseAnswer;

// "Connect": the selected volume of the selected device to the chosen drive
// letter, with the credentials the system's version and the device's domain
// call for, asking the user when the first attempt is refused.
void ConnectSelectedVolume(WindowContext& window);
