// The tables' text as the eye gets it, read from the pixels the lists draw:
// every row's strokes, selected or not, focused or not, at 4.5:1 or more
// against the row (WCAG 2.1, 1.4.3), in the face the window asks for.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "tests/win32/client_drawing.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_main_window.h"

namespace {

// The face and weight a control's font asks for, and those the system
// resolved it to (which may differ where the face is missing).
struct ResolvedFace {
    std::wstring askedFace;
    LONG askedWeight;
    std::wstring face;
    LONG weight;
};

ResolvedFace Resolved(HWND control)
{
    const HDC dc = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW asked{};
    GetObjectW(font, sizeof asked, &asked);
    const HGDIOBJ before = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return {asked.lfFaceName, asked.lfWeight, face, metrics.tmWeight};
}

// A table's client area as it paints itself, kept for reading pixels.
class Drawing {
public:
    explicit Drawing(HWND table) : drawing_(table) {}

    // The colour most of `box` has, and how far the pixel that stands out
    // most from it stands (the text's darkest on a light row, its lightest
    // on a dark one). The edge, where the focus rectangle runs, is left out.
    std::pair<COLORREF, double> Look(RECT box) const
    {
        IntersectRect(&box, &box, &drawing_.Client());
        std::map<COLORREF, int> counts;
        for (LONG y = box.top + 1; y < box.bottom - 1; ++y) {
            for (LONG x = box.left + 1; x < box.right - 1; ++x) ++counts[drawing_.Pixel(x, y)];
        }
        if (counts.empty()) return {CLR_INVALID, 1.0};
        const COLORREF background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                        return a.second < b.second;
                                    })->first;
        double most = 1.0;
        for (const auto& [colour, count] : counts) most = std::max(most, Contrast(colour, background));
        return {background, most};
    }

private:
    ClientDrawing drawing_;
};

void Fill(HWND table, const std::vector<std::vector<std::wstring>>& rows)
{
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = static_cast<int>(column);
            item.pszText = const_cast<wchar_t*>(rows[row][column].c_str());
            SendMessageW(table, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
}

void SelectFirstRow(HWND table)
{
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(table, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

RECT CellBox(HWND table, int row, int column)
{
    RECT box{};
    box.top = column;
    box.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    SendMessageW(table, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
    return box;
}

class Win32TableLookTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartCommonControls()); }

    HWND Item(int id) const { return GetDlgItem(window.Window(), id); }

    Win32MainWindow window{GetModuleHandleW(nullptr)};
};

// Arial, which every Windows has, for the volume table as for the dialog:
// a missing face would fall back to a thin or foreign one. Wine, which has
// no Arial, gives the face of Arial's metrics from fonts-liberation.
TEST_F(Win32TableLookTest, BothTablesGetTheFaceTheyAskForOfNormalWeight)
{
    for (const int table : {kDeviceTable, kVolumeTable}) {
        SCOPED_TRACE(table);
        const ResolvedFace resolved = Resolved(Item(table));
        EXPECT_EQ(resolved.askedFace, L"Arial");
        EXPECT_EQ(resolved.askedWeight, FW_NORMAL);
        EXPECT_TRUE(resolved.face == L"Arial" || resolved.face == L"Liberation Sans") << resolved.face.c_str();
        EXPECT_GE(resolved.weight, FW_NORMAL);
    }
}

// Row 0 selected, row 1 not, each table: with the focus in it, and
// elsewhere both as the list stands and as one that shows its selection
// always.
TEST_F(Win32TableLookTest, EveryRowsTextStandsAtLeastFourAndAHalfToOne)
{
    Fill(Item(kDeviceTable), {{L"NAS-OFFICE", L"10.77.1.20", L"255.255.255.0", L"10.77.1.1"},
                              {L"backup", L"10.77.1.21", L"255.255.0.0", L"10.77.1.254"}});
    Fill(Item(kVolumeTable), {{L"public", L"Z:"}, {L"Fotos \u00dcbersicht", L"Y:"}});
    ShowWindow(window.Window(), SW_SHOW);
    const struct {
        const char* focus;
        bool focused;
        bool showSelectionAlways;
    } cases[] = {
        {"in the table", true, false},
        {"elsewhere", false, false},
        {"elsewhere, the selection shown always", false, true},
    };
    for (const auto& c : cases) {
        for (const int id : {kDeviceTable, kVolumeTable}) {
            SCOPED_TRACE(std::string(c.focus) + ", table " + std::to_string(id));
            const HWND table = Item(id);
            const LONG_PTR style = GetWindowLongPtrW(table, GWL_STYLE);
            if (c.showSelectionAlways) SetWindowLongPtrW(table, GWL_STYLE, style | LVS_SHOWSELALWAYS);
            SelectFirstRow(table);
            SetFocus(c.focused ? table : Item(kExitButton));
            const Drawing drawing(table);
            const auto header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
            const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < 2; ++row) {
                for (int column = 0; column < columns; ++column) {
                    SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
                    const auto [background, strokes] = drawing.Look(CellBox(table, row, column));
                    EXPECT_GE(strokes, 4.5) << std::hex << background;
                    if (row == 0 && (c.focused || c.showSelectionAlways)) {
                        EXPECT_EQ(background, kSelectionColour);
                    }
                }
            }
            SetWindowLongPtrW(table, GWL_STYLE, style);
        }
    }
    ShowWindow(window.Window(), SW_HIDE);
}

} // namespace
