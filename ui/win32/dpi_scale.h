#pragma once

#include <windows.h>

// Pixel sizes the window fixes for a 96-dpi display (column widths, the
// volume font, the focus ring), at the dots per inch the window is shown
// with. The program declares itself per-monitor aware, so Windows does not
// stretch it as a bitmap: the dialog manager scales the templates' dialog
// units and the dialog font, and these sizes are scaled here.
constexpr int kDefaultDpi = 96;

// The window's dots per inch: its monitor's on a Windows that tells (10,
// version 1607 on), the system's otherwise.
int WindowDpi(HWND window);

// `pixels` at 96 dpi, at `dpi`.
int ScaleForDpi(int pixels, int dpi);
