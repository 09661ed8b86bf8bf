#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

// The look of every dialog and message box of the program: background
// RGB(0, 98, 147) with white text; entry fields and tables keep theirs; a
// focus frame that shows on that blue.
void ApplyProgramLook(QApplication& application);

// The selected row of either table, with or without the focus: white on a
// blue a shade darker than the platform's usual one, 6.0:1 (WCAG 2.1 asks
// 4.5:1 of text; the usual light blue gives white 3.7:1).
inline const QColor kSelectionColour(36, 104, 148);
inline const QColor kSelectedTextColour(255, 255, 255);
void GiveTableSelectionLook(QWidget& table);

// The volume table's own font: 12 pixels of the face the dialog font
// (Arial) resolves to on Debian, of normal weight.
QFont VolumeTableFont();
