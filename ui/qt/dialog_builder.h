#pragma once

#include <QFont>
#include <QMap>
#include <QString>

#include "app/dialog_template.h"

class QComboBox;
class QDialog;
class QIcon;
class QWidget;

// Makes the controls of a template on `dialog`, placed in pixels of the
// template's font, and sizes the dialog. Returns the named controls.
QMap<QString, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

// The template's font: its face at its size in points.
QFont DialogFont(const DialogTemplate& dialogTemplate);

// Reads a template from the program's resources (":/dialogs/NAME.dlg"), in
// the user's language.
DialogTemplate LoadDialogTemplate(const QString& name);

// A list's item: shown in the user's language, kept as the program's own
// text, which ItemKey gives back.
void AddItem(QComboBox* choice, const std::string& item);
std::string ItemKey(const QComboBox* choice, int index);

// The program's icon (resource 128 of the classic program), 32 x 32.
QIcon ProgramIcon();
