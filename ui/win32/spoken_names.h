#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "app/dialog_template.h"

// What a screen reader on Windows says for a dialog's controls. A label
// names the control that follows it in z-order, and the template puts each
// label just before its control. What no label says well (the template's
// spoken names, the parts of an address field by position, descriptions)
// goes to the system's accessibility as annotations, kept until cleared.
struct SpokenAnnotation {
    HWND window;
    bool description; // else the name
    std::wstring text;
};

// The annotations `dialog`, made from `dialogTemplate`, needs; with
// `dialogDescription`, the dialog's own description too.
std::vector<SpokenAnnotation> SpokenAnnotations(HWND dialog, const DialogTemplate& dialogTemplate,
                                                const std::string& dialogDescription = {});

// The four edits of an address control, left to right.
std::vector<HWND> AddressPartWindows(HWND field);

// Gives a dialog's annotations and takes them back before its controls go.
class SpokenNames {
public:
    SpokenNames() = default;
    ~SpokenNames();
    SpokenNames(const SpokenNames&) = delete;
    SpokenNames& operator=(const SpokenNames&) = delete;

    // False when the system keeps no annotations (wine has none, and a
    // thread without COM none either): the labels still name the controls.
    bool Give(HWND dialog, const DialogTemplate& dialogTemplate, const std::string& dialogDescription = {});
    void Clear();

private:
    IAccPropServices* services_ = nullptr;
    std::vector<SpokenAnnotation> given_;
};
