#pragma once

#include <windows.h>

// The look every dialog and message box of the program shares: the
// background RGB(0, 98, 147) and white text.
constexpr COLORREF kDialogBackground = RGB(0, 98, 147);
constexpr COLORREF kDialogText = RGB(255, 255, 255);

// The colours of a table's selected row, with the focus in the table or
// elsewhere: a row that stays selected while the user works in the boxes it
// fills must stay as plain to see. The one place both tables take them from.
COLORREF SelectedRowBackground();
COLORREF SelectedRowText();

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
