#pragma once

class QApplication;

// The look of every dialog and message box of the program: background
// RGB(0, 98, 147) with white text; entry fields and tables keep theirs; a
// focus frame that shows on that blue.
void ApplyProgramLook(QApplication& application);
