// The Win32 windows in the language wine gives the process (its LANG): each
// text of the templates, of the progress line and of the tables' headers
// fits its box in the font its control has, measured as the controls draw it.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_view.h"
#include "app/table_columns.h"
#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "tests/fakes/progress_line_samples.h"
#include "tests/fakes/text_room.h"
#include "ui/win32/dialog_memory.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_main_window.h"

namespace {

INT_PTR CALLBACK KeepOpen(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::wstring ClassOf(HWND control)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

// The text's width in the control's font, the room its kind leaves, and
// how many of its characters that font has no glyph for (which would show
// as boxes).
struct Measure {
    int needed;
    int room;
    int missingGlyphs;
};

Measure MeasureControl(HWND control, const std::wstring& text)
{
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    int missing = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (glyphs[i] == 0xFFFF && text[i] != L'&') ++missing;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    RECT box{};
    GetClientRect(control, &box);
    const std::wstring kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    int room = box.right;
    // A push button's frame and focus rectangle; a group box's caption
    // starts after its corner.
    if (kind == L"Static") room -= kLabelMarginWin32;
    if (kind == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) room -= kGroupTitleMarginWin32;
    if (kind == L"Button" && (style & BS_TYPEMASK) != BS_GROUPBOX) room -= kButtonMarginWin32;
    return {extent.cx, room, missing};
}

TEST(TranslationFitWin32Test, EveryTemplateTextFitsItsBox)
{
    if (UserCatalog() == nullptr) GTEST_SKIP() << "English: the texts are the program's own";
    const char* expected = std::getenv("LUMORA_EXPECT_LANGUAGE");
    ASSERT_NE(expected, nullptr);
    EXPECT_STREQ(UserCatalog()->language, expected);
    std::vector<std::string> overflows;
    for (const char* name : {"main_dialog", "about_dialog", "login_dialog", "drive_in_use_dialog"}) {
        const DialogTemplate dialog = ProgramDialogTemplate(name);
        std::vector<DWORD> memory;
        ASSERT_TRUE(BuildDialogMemory(dialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, memory));
        const HWND window = CreateDialogIndirectParamW(
            GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), nullptr, KeepOpen, 0);
        ASSERT_NE(window, nullptr) << name;
        for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            const std::wstring kind = ClassOf(control);
            if (kind != L"Static" && kind != L"Button") continue;
            // An icon's text is its resource number.
            if (kind == L"Static" && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) continue;
            wchar_t text[256] = {};
            GetWindowTextW(control, text, 256);
            if (text[0] == L'\0') continue;
            const Measure measure = MeasureControl(control, text);
            char utf8[768] = {};
            WideToUtf8(text, utf8, sizeof utf8);
            if (measure.needed > measure.room) {
                overflows.push_back(std::string(name) + ": \"" + utf8 + "\" needs " + std::to_string(measure.needed) +
                                    " px, its box has " + std::to_string(measure.room));
            }
            if (measure.missingGlyphs > 0) {
                overflows.push_back(std::string(name) + ": \"" + utf8 + "\" has " +
                                    std::to_string(measure.missingGlyphs) + " characters its font cannot draw");
            }
        }
        DestroyWindow(window);
    }
    std::string report;
    for (const std::string& overflow : overflows) report += overflow + "\n";
    EXPECT_TRUE(overflows.empty()) << report;
}

// What the window writes into its own boxes: the texts are the program's,
// not the template's, so the window is made for real (at 96 dpi, the
// columns' widths as described) to measure them in the fonts it gives its
// progress line and its tables' headers.
class WindowTextFitWin32Test : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartCommonControls());
        ASSERT_EQ(WindowDpi(window.Window()), 96);
    }

    static std::string Report(const std::vector<std::string>& overflows)
    {
        std::string report;
        for (const std::string& overflow : overflows) report += overflow + "\n";
        return report;
    }

    Win32MainWindow window{GetModuleHandleW(nullptr)};
};

TEST_F(WindowTextFitWin32Test, EveryProgressLineTextFitsTheLine)
{
    const HWND line = GetDlgItem(window.Window(), kProgressText);
    ASSERT_NE(line, nullptr);
    std::vector<std::string> overflows;
    for (const std::string& text : EveryProgressLineText()) {
        const Measure measure = MeasureControl(line, WideText(text));
        if (measure.needed > measure.room) {
            overflows.push_back("\"" + text + "\" needs " + std::to_string(measure.needed) + " px, the line has " +
                                std::to_string(measure.room));
        }
        if (measure.missingGlyphs > 0) {
            overflows.push_back("\"" + text + "\" has " + std::to_string(measure.missingGlyphs) +
                                " characters its font cannot draw");
        }
    }
    EXPECT_TRUE(overflows.empty()) << Report(overflows);
}

// Each title within its column, less the margin the header leaves on either
// side of a title, in the header's own font (the volume table's is its own).
TEST_F(WindowTextFitWin32Test, EveryColumnTitleFitsItsColumn)
{
    std::vector<std::string> overflows;
    for (const int table : {kDeviceTable, kVolumeTable}) {
        const auto header =
            reinterpret_cast<HWND>(SendMessageW(GetDlgItem(window.Window(), table), LVM_GETHEADER, 0, 0));
        ASSERT_NE(header, nullptr);
        const auto margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
        // The catalog template tells translators of this margin.
        EXPECT_EQ(2 * margin, kColumnTitleMarginWin32);
        const std::vector<ColumnLook> columns = ColumnsOf(table);
        ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i) {
            wchar_t title[64] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT | HDI_WIDTH;
            item.pszText = title;
            item.cchTextMax = 64;
            SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(item.cxy, columns[i].width) << columns[i].title;
            const Measure measure = MeasureControl(header, title);
            const int room = item.cxy - 2 * margin;
            const std::string shown = Utf8Text(title);
            if (measure.needed > room) {
                overflows.push_back("column \"" + shown + "\" needs " + std::to_string(measure.needed + 2 * margin) +
                                    " px, it has " + std::to_string(item.cxy));
            }
            if (measure.missingGlyphs > 0) {
                overflows.push_back("column \"" + shown + "\" has " + std::to_string(measure.missingGlyphs) +
                                    " characters its font cannot draw");
            }
        }
    }
    EXPECT_TRUE(overflows.empty()) << Report(overflows);
}

} // namespace
