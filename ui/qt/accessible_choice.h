#pragma once

class QAccessibleInterface;
class QComboBox;

// A drop-down list as a screen reader should hear it: its current item as
// its value and as its text (the text is what Orca reads for a list whose
// children do not say which item is chosen), tied to its label, and a text
// change sent when another item is chosen, which Orca speaks. Qt's own
// list gives neither, and the name changes it sends are ignored for lists.
QAccessibleInterface* MakeChoiceInterface(QComboBox* choice);
