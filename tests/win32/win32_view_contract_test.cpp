// The Win32 main window held to the view's contract, made for real and
// never shown.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "tests/contract/main_view_contract.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_main_window.h"

namespace {

// The parts of an address control, left to right.
std::vector<HWND> PartsLeftToRight(HWND field)
{
    // Windows are paired with their left edge so that the sort orders them by position; siblings
    // come from GetWindow in z-order, which need not run left to right.
    std::vector<std::pair<LONG, HWND>> parts;
    for (HWND part = GetWindow(field, GW_CHILD); part != nullptr; part = GetWindow(part, GW_HWNDNEXT)) {
        RECT box;
        GetWindowRect(part, &box);
        parts.emplace_back(box.left, part);
    }
    std::sort(parts.begin(), parts.end());
    std::vector<HWND> ordered;
    for (const auto& part : parts) ordered.push_back(part.second);
    return ordered;
}

// Drives and reads the window through messages to its native controls where it can, so the
// contract is checked against what the controls hold; the cell tip, the spoken text and the ending
// come from the window object.
class Win32ViewUnderContract final : public ViewUnderContract {
public:
    // Members are initialised before this body runs, so the result is already known here.
    Win32ViewUnderContract() { EXPECT_TRUE(controlsStarted_); }

    MainView& View() override { return window_; }
    void SelectRow(int table, int row) override
    {
        // Only the bits named in stateMask change, so the row gains both selection and focus, as a
        // user's choice gives it.
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(window_.Control(table), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
    }
    int FocusedControl() const override
    {
        HWND focus = GetFocus();
        if (focus == nullptr) return 0;
        const HWND parent = GetParent(focus);
        if (parent != window_.Window()) focus = parent; // a part of an address field
        return GetDlgCtrlID(focus);
    }
    // Counts from 0 at the left; -1 when the focus is in no part of this field.
    int FocusedPart(int field) const override
    {
        const std::vector<HWND> parts = PartsLeftToRight(window_.Control(field));
        const auto found = std::find(parts.begin(), parts.end(), GetFocus());
        return found != parts.end() ? static_cast<int>(found - parts.begin()) : -1;
    }
    std::string CellTip(int table, int row, int column) const override { return window_.CellTip(table, row, column); }
    // Between the column titles and the table's bottom edge.
    bool RowInSight(int table, int row) const override
    {
        const HWND list = window_.Control(table);
        // LVM_GETITEMRECT reads the wanted kind of box from the left member, then overwrites the
        // whole rectangle.
        RECT item{LVIR_BOUNDS, 0, 0, 0};
        if (SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) == 0) {
            return false;
        }
        RECT client;
        GetClientRect(list, &client);
        RECT titles;
        GetWindowRect(Titles(table), &titles);
        // The titles' box is in screen co-ordinates, so only its height is used: titles from 300
        // to 320 make the rows' area start at 20. A row partly in that area counts as in sight,
        // one wholly behind the titles does not.
        client.top = titles.bottom - titles.top;
        RECT seen;
        return IntersectRect(&seen, &item, &client) != FALSE;
    }
    SortOrder SortShown(int table) const override
    {
        const HWND titles = Titles(table);
        const int count = static_cast<int>(SendMessageW(titles, HDM_GETITEMCOUNT, 0, 0));
        for (int column = 0; column < count; ++column) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            SendMessageW(titles, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
            // The first column with an arrow is the answer; the second value is true for a
            // downward arrow.
            if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0) return {column, (item.fmt & HDF_SORTDOWN) != 0};
        }
        return {};
    }
    // The cursor the window sets when the system asks it for one.
    bool Busy() const override
    {
        // SendMessageW returns after the window has handled the message, so GetCursor then sees
        // its choice. The system cursors are shared, which lets the handles be compared.
        SendMessageW(window_.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_.Window()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
    }
    bool ProgressShown() const override { return Shown(kProgressText) && Shown(kProgressBar); }
    bool NoticeShown() const override { return Shown(kProgressText) && !Shown(kProgressBar); }
    std::string ProgressText() const override
    {
        wchar_t wide[256] = {};
        GetWindowTextW(window_.Control(kProgressText), wide, 256);
        // A UTF-16 unit takes at most three bytes in UTF-8, so 256 units need no more than 768.
        char text[768] = {};
        WideToUtf8(wide, text, sizeof text);
        return text;
    }
    std::string LastHeard() const override { return window_.LastSpoken(); }
    // -1 while the window is open, 1 once accepted, 0 when ended otherwise.
    int Ended() const override
    {
        if (!window_.Ended()) return -1;
        return window_.Accepted() ? 1 : 0;
    }

private:
    HWND Titles(int table) const
    {
        return reinterpret_cast<HWND>(SendMessageW(window_.Control(table), LVM_GETHEADER, 0, 0));
    }
    // Set in the style even while the window itself is hidden.
    bool Shown(int id) const { return (GetWindowLongPtrW(window_.Control(id), GWL_STYLE) & WS_VISIBLE) != 0; }

    // Must stay declared above window_: members are initialised in that order, and the window's
    // controls need their classes registered before it is made.
    bool controlsStarted_ = StartCommonControls();
    Win32MainWindow window_{GetModuleHandleW(nullptr)};
};

std::unique_ptr<ViewUnderContract> MakeWin32View()
{
    return std::make_unique<Win32ViewUnderContract>();
}

INSTANTIATE_TEST_SUITE_P(Win32View, MainViewContract, ::testing::Values(ViewKind{"win32", &MakeWin32View}));

} // namespace
