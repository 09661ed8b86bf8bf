#pragma once

#include <windows.h>

#include <commctrl.h>

// The look every dialog and message box of the program shares: the
// background RGB(0, 98, 147) and white text.
constexpr COLORREF kDialogBackground = RGB(0, 98, 147);
constexpr COLORREF kDialogText = RGB(255, 255, 255);

// The selected row of either table, with or without the focus: white on a
// blue a shade darker than the usual highlight, 6.0:1 (WCAG 2.1 asks 4.5:1
// of text; the system's highlight gives white as little as 3:1 on Windows 7
// and 4.49:1 on Windows 10).
constexpr COLORREF kSelectionColour = RGB(36, 104, 148);
constexpr COLORREF kSelectedTextColour = RGB(255, 255, 255);

// Answers a table's custom-draw notice (NM_CUSTOMDRAW): the rows the list
// shows as selected, in those colours instead of the system's.
LRESULT DrawTableSelection(NMLVCUSTOMDRAW& draw);

// Answers the colour messages of a dialog (WM_CTLCOLORDLG, ...STATIC,
// ...BTN): true with the brush in `result`. Edits, lists and address fields
// keep the system's colours, for their text is typed or chosen there.
bool AnswerColourMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);

// Group boxes and labels drawn by a visual style ignore the text colour a
// dialog gives them: this draws them in the classic way, which takes it.
void TakeDialogColours(HWND dialog);

// Gives a message box of this thread the same look while `MessageBoxLook`
// lives: the box is a dialog the system makes, coloured through a hook.
class MessageBoxLook {
public:
    MessageBoxLook();
    ~MessageBoxLook();
    MessageBoxLook(const MessageBoxLook&) = delete;
    MessageBoxLook& operator=(const MessageBoxLook&) = delete;

private:
    HHOOK hook_;
};

// WCAG 2.1's relative luminance of a colour, and the contrast of two.
double Luminance(COLORREF colour);
double Contrast(COLORREF a, COLORREF b);
