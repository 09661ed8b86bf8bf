#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/dialog_template.h"

// A parsed template as the system's dialog manager takes it: an extended
// dialog template in memory, so the dialog units of our .dlg texts are the
// system's own and the font of the template sizes the dialog.

// The window class and styles a template kind becomes.
struct ControlKindStyle {
    const wchar_t* className;
    DWORD style;
};
// False for a kind this front-end does not make.
bool StyleOfKind(const std::string& kind, ControlKindStyle& kindStyle);

// The template in DWORD-aligned memory, ready for the *Indirect* calls.
// `style` and `exStyle` are the dialog's own (DS_SETFONT is added). False
// when a control's kind or a text cannot be made.
bool BuildDialogMemory(const DialogTemplate& dialog, DWORD style, DWORD exStyle, std::vector<DWORD>& memory);

// The template of one of the program's dialogs ("main_dialog", ...), parsed;
// a missing or malformed one ends the program, for it is built in.
DialogTemplate ProgramDialogTemplate(const char* name);

// The program icon, resource 128.
constexpr int kProgramIconId = 128;
