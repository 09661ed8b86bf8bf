#pragma once

#include <windows.h>

// Draws `edit`, while it is disabled, with text that reads at 4.5:1 or more
// on its face: the system's grey text where that reads so, else a grey as
// much darker as it takes (wine's gives 2.2:1). Enabled, the edit draws
// itself. For as long as the edit lives.
void DrawLegiblyWhenDisabled(HWND edit);
