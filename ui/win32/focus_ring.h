#pragma once

#include <windows.h>

// The ring round the control that has the keyboard focus, which a dialog
// draws on its own blue just outside the control: white, 6.6:1 against the
// blue (WCAG 2.1 asks 3:1 of a focus indicator), two pixels wide at 96 dpi
// and wider in step on a denser display. The controls' own marks (a dotted
// rectangle, a caret) are hard to see there.
constexpr COLORREF kFocusRingColour = RGB(255, 255, 255);
constexpr int kFocusRingWidth = 2; // at 96 dpi

// The ring's width round the controls of `dialog`, at its dots per inch.
int FocusRingWidth(HWND dialog);

// Watches every control of `dialog`, an address field's parts too, for the
// focus coming and going, and has the ring's place repainted then.
void TrackFocusRing(HWND dialog);

// In the dialog's WM_PAINT: the ring round the control with the focus.
void PaintFocusRing(HWND dialog, HDC dc);

// The dialog's control that holds the focus (the field for one of its
// parts), or nullptr.
HWND FocusedControl(HWND dialog);

// The ring's box for `control`, in the dialog's client pixels.
RECT FocusRingBox(HWND dialog, HWND control);
