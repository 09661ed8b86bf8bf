// The Win32 windows in the language wine gives the process (its LANG): each
// text of the templates fits its box in the dialog's own font, measured as
// the controls draw it.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/exchange_progress.h"
#include "app/main_view.h"
#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "protocol/bounded_text.h"
#include "tests/fakes/address_conflict_samples.h"
#include "tests/fakes/fake_desktop.h"
#include "ui/win32/dialog_memory.h"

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
    if (kind == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) room -= 16;
    if (kind == L"Button" && (style & BS_TYPEMASK) != BS_GROUPBOX) room -= 8;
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

// What the window writes into its progress line, in the line's own font:
// the texts are the program's, not the template's.
TEST(TranslationFitWin32Test, EveryProgressLineTextFitsTheLine)
{
    const DialogTemplate dialog = ProgramDialogTemplate("main_dialog");
    std::vector<DWORD> memory;
    ASSERT_TRUE(BuildDialogMemory(dialog, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, memory));
    const HWND window = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(memory.data()), nullptr, KeepOpen, 0);
    ASSERT_NE(window, nullptr);
    const HWND line = GetDlgItem(window, kProgressText);
    ASSERT_NE(line, nullptr);
    EndpointTable two{};
    two.endpointCount = 2;
    CopyTextField(two.localAddress[0], "192.168.0.10");
    CopyTextField(two.localAddress[1], "10.0.0.5");
    DeviceList none{};
    FakeSystemFacts posix;
    FakeSystemFacts windows;
    windows.hasWindowsVersion = true;
    std::vector<std::string> overflows;
    for (const std::string& text :
         {SearchingText(two), AnswerText(), NoAnswerNoticeText(posix), NoAnswerNoticeText(windows),
          ElevatedNoticeText(), ChangingAddressText(none, "192.168.100.200"),
          AddressConflictNoticeText(WidestConflicts())}) {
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
    DestroyWindow(window);
    std::string report;
    for (const std::string& overflow : overflows) report += overflow + "\n";
    EXPECT_TRUE(overflows.empty()) << report;
}

} // namespace
