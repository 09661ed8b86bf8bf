#pragma once

#include <string>
#include <vector>

#include "app/dialog_template.h"

// What a screen reader says for each control of a template, the same in
// both front-ends: a control is named by its spoken name in the template,
// else, when it has no text of its own (a table, a field, a list, a bar),
// by the label that stands just before it (its text without the closing
// colon), else by its own text. A label that names a control is tied to it,
// as its buddy or the static text just before it in z-order.
struct ControlNaming {
    std::string name;
    std::string description;
    int labelIndex = -1; // the naming label's index in the template, or -1
};

std::vector<ControlNaming> NameControls(const DialogTemplate& dialog);

// Whether a kind of control is a label: it names others and takes no focus.
bool IsLabelKind(const std::string& kind);

// "IP address, part 2 of 4": one of the four numbers of an address field.
std::string AddressPartName(const std::string& fieldName, int part);
