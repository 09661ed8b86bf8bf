#pragma once

// How much narrower than its control a text must be, in pixels at 96 dpi,
// as each edition draws the control: the margins the fit tests measure a
// text against. tools/i18n/extract_texts.py reads these lines to tell
// translators the room of the stricter edition, so keep each one a single
// "constexpr int" with its figure.

// A push button's frame (Qt's style) and its frame and focus rectangle
// (Win32).
constexpr int kButtonMarginQt = 2;
constexpr int kButtonMarginWin32 = 8;
// A group box's title starts after its corner and keeps as much clear
// before the frame's end.
constexpr int kGroupTitleMarginQt = 16;
constexpr int kGroupTitleMarginWin32 = 16;
// A label draws from edge to edge.
constexpr int kLabelMarginQt = 0;
constexpr int kLabelMarginWin32 = 0;
// A drop-down list's field, less its frame and arrow (Qt's style; the Win32
// fit test does not measure lists).
constexpr int kListItemMarginQt = 25;
// A column title, less the header's margin on either side of it.
constexpr int kColumnTitleMarginQt = 12;
constexpr int kColumnTitleMarginWin32 = 12;
// A table's frame, which the columns that show are within (Qt's style).
constexpr int kTableFrameQt = 2;
