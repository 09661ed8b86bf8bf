// The volume table's own font across a move to a display of another
// density: the dialog manager gives every control the dialog font unless a
// control is opted out, and where the opt-out cannot be had the window sets
// the font again after it.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/main_view.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_main_window.h"

namespace {

struct OptOutRequest {
    HWND control;
    DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask;
    DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values;
};
// What the stand-ins for user32's function were asked, in order.
std::vector<OptOutRequest> optOutRequests;

BOOL WINAPI GrantingOptOut(HWND control, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask,
                           DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values)
{
    optOutRequests.push_back({control, mask, values});
    return TRUE;
}

BOOL WINAPI RefusingOptOut(HWND control, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS mask,
                           DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS values)
{
    optOutRequests.push_back({control, mask, values});
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

LOGFONTW FontOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

void RunPostedMessages()
{
    MSG message;
    for (int i = 0; i < 256 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&message);
}

TEST(Win32DpiChangeTest, TheVolumeTableKeepsItsOwnFontOnAMoveToADenserDisplay)
{
    ASSERT_TRUE(StartCommonControls());
    const struct {
        const char* system;
        DialogDpiChangeFunction optOut;
        bool asked;
        bool granted;
    } cases[] = {
        {"Windows 10 from version 1703", GrantingOptOut, true, true},
        {"a system that refuses the opt-out", RefusingOptOut, true, false},
        {"an older Windows, without the function", nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        optOutRequests.clear();
        Win32MainWindow window{GetModuleHandleW(nullptr), c.optOut};
        const HWND volumes = GetDlgItem(window.Window(), kVolumeTable);
        if (c.asked) {
            ASSERT_EQ(optOutRequests.size(), 1u) << "the volume table alone";
            EXPECT_EQ(optOutRequests[0].control, volumes);
            EXPECT_EQ(optOutRequests[0].mask, DCDC_DISABLE_FONT_UPDATE) << "the layout is left to the dialog manager";
            EXPECT_EQ(optOutRequests[0].values, DCDC_DISABLE_FONT_UPDATE);
        } else {
            EXPECT_TRUE(optOutRequests.empty());
        }
        EXPECT_STREQ(FontOf(volumes).lfFaceName, L"Arial");
        EXPECT_EQ(FontOf(volumes).lfHeight, 12);

        // To 150 %: the window, then (where the table is not opted out) the
        // dialog manager's update of every control's font, as its default does.
        RECT suggested;
        GetWindowRect(window.Window(), &suggested);
        SendMessageW(window.Window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        const auto dialogFont = SendMessageW(window.Window(), WM_GETFONT, 0, 0);
        if (!c.granted) SendMessageW(volumes, WM_SETFONT, static_cast<WPARAM>(dialogFont), TRUE);
        RunPostedMessages();

        EXPECT_STREQ(FontOf(volumes).lfFaceName, L"Arial");
        EXPECT_EQ(FontOf(volumes).lfHeight, 18) << "12 pixels at 96 dpi";
        EXPECT_NE(SendMessageW(volumes, WM_GETFONT, 0, 0), dialogFont);
    }
}

} // namespace
