#include "ui/win32/legible_disabled_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "ui/win32/dialog_look.h"

namespace {

constexpr UINT_PTR kLegibleSubclass = 1;
constexpr double kLegibleContrast = 4.5;

BYTE Between(BYTE from, BYTE to, int step, int steps)
{
    return static_cast<BYTE>(from + (to - from) * step / steps);
}

// The grey text colour, moved toward the enabled text's until it reads.
COLORREF LegibleTextOn(COLORREF face)
{
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF full = GetSysColor(COLOR_WINDOWTEXT);
    constexpr int kSteps = 10;
    for (int step = 0; step < kSteps; ++step) {
        const COLORREF colour = RGB(Between(GetRValue(grey), GetRValue(full), step, kSteps),
                                    Between(GetGValue(grey), GetGValue(full), step, kSteps),
                                    Between(GetBValue(grey), GetBValue(full), step, kSteps));
        if (Contrast(colour, face) >= kLegibleContrast) return colour;
    }
    return full;
}

// The face the dialog gives a disabled edit, asked for as the edit asks.
HBRUSH FaceBrush(HWND edit, HDC dc)
{
    const HWND parent = GetParent(edit);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    if (brush == nullptr) {
        brush = reinterpret_cast<HBRUSH>(
            DefWindowProcW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    }
    return brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE);
}

COLORREF ColourOf(HBRUSH brush)
{
    LOGBRUSH logBrush{};
    return GetObjectW(brush, sizeof logBrush, &logBrush) == sizeof logBrush ? logBrush.lbColor
                                                                            : GetSysColor(COLOR_3DFACE);
}

// The face, and the text where the edit puts it.
void PaintDisabled(HWND edit, HDC dc)
{
    RECT client{};
    GetClientRect(edit, &client);
    const HBRUSH face = FaceBrush(edit, dc);
    FillRect(dc, &client, face);
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    const int length = GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    RECT area = client;
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LegibleTextOn(ColourOf(face)));
    DrawTextW(dc, text.data(), length, &area, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, font);
}

LRESULT CALLBACK LegibleEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (!IsWindowEnabled(edit)) {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(edit, &paint);
            PaintDisabled(edit, dc);
            EndPaint(edit, &paint);
            return 0;
        }
        if (message == WM_PRINTCLIENT) {
            PaintDisabled(edit, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1; // the paint fills the face
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, LegibleEditProc, kLegibleSubclass);
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

void DrawLegiblyWhenDisabled(HWND edit)
{
    SetWindowSubclass(edit, LegibleEditProc, kLegibleSubclass, 0);
}
