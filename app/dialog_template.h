#pragma once

#include <string>
#include <vector>

// A dialog described the way classic dialog resources describe one: its
// title, font and size, and each control with its kind, id, name, text and
// box, in tab order. Sizes are in dialog units of the dialog's font. A
// control may add what a screen reader says for it where its label or text
// does not say it well: a name, and a description.
struct ControlTemplate {
    // table, button, default, ipfield, combo, sorted, group, label, plain, icon, edit, password, progress
    std::string kind;
    int id = -1;
    std::string name; // empty for controls nothing refers to
    std::string text; // for lists, the items separated by '|'
    int x = 0, y = 0, width = 0, height = 0;
    std::string spokenName;  // empty: named by its label or its text
    std::string description; // empty: none
};

struct DialogTemplate {
    int id = 0;
    std::string title;
    int width = 0, height = 0;
    int fontPoints = 0;
    std::string fontFace;
    std::vector<ControlTemplate> controls;
};

// Reads a template; false with a reason naming the line when it is malformed.
bool ParseDialogTemplate(const std::string& text, DialogTemplate& dialog, std::string& error);

// The items of a list control ("combo" or "sorted") as the list holds them:
// its text parted at each '|', a sorted list's in the order of the
// program's own texts, whatever a translation does; none for an empty text.
std::vector<std::string> ListItems(const ControlTemplate& control);

// The context a spoken name is translated in: it names a control to a
// screen reader, and the same words on screen may say another thing (the
// device table's name is also its group's title).
constexpr const char* kSpokenNameContext = "spoken name";

// The template in the user's language: its title, the controls' texts, spoken
// names and descriptions. A list's items stay as written: they are what the
// program chooses by, and the front-ends show each one translated.
void TranslateTemplate(DialogTemplate& dialog);
