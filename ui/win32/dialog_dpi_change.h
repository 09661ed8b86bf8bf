#pragma once

#include <windows.h>

// On a move to a display of another density the dialog manager sends each
// control the rescaled dialog font, unless the control is opted out. The
// opt-out is user32's SetDialogControlDpiChangeBehavior (Windows 10, version
// 1703 on), taken as a pointer so that tests can stand in for it.
using DialogDpiChangeFunction = BOOL(WINAPI*)(HWND control, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask,
                                              DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values);

// The system's function, looked up, not linked; null where Windows has none.
DialogDpiChangeFunction SystemDialogDpiChangeFunction();

// Asks that `control` keep the font it was given when the density changes.
// False when it cannot be asked (`optOut` null) or the system refuses: the
// caller then sets its font again after the dialog manager's update.
bool KeepOwnFontOnDpiChange(HWND control, DialogDpiChangeFunction optOut);
