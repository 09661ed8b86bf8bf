// The Win32 login dialog's edits against the device's 16-byte fields: what
// the user can type is what the dialog answers, whatever the letters. Under
// wine (or on Windows), with the dialog made from its template.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/win32/client_drawing.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/win32_dialogs.h"
#include "ui/win32/win32_front_end.h"

namespace {

constexpr int kUserNameEdit = 1016;
constexpr int kPasswordEdit = 1017;

std::function<void(HWND)> actOnLogin;

BOOL CALLBACK FindLogin(HWND window, LPARAM found)
{
    wchar_t title[16] = {};
    GetWindowTextW(window, title, 16);
    if (!IsWindowVisible(window) || std::wstring(title) != L"Login") return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Acts on the dialog from inside its modal loop, once it is up.
void CALLBACK ActOnLogin(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND login = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindLogin, reinterpret_cast<LPARAM>(&login));
    if (login == nullptr) return;
    KillTimer(nullptr, timer);
    actOnLogin(login);
}

// One character message per UTF-16 unit, as the keyboard sends them.
void Type(HWND edit, const std::wstring& text)
{
    for (wchar_t unit : text) SendMessageW(edit, WM_CHAR, unit, 1);
}

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

std::string Utf8(const std::wstring& text)
{
    std::string utf8(text.size() * 4, '\0');
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0],
                                          static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
    return utf8;
}

struct Drawn {
    COLORREF face;
    COLORREF darkest;
};

// The edit as it draws itself: the face at its right end, where no text
// reaches, and the darkest pixel of its left half, a stroke of the text.
Drawn DrawnColours(HWND edit)
{
    const ClientDrawing drawing(edit);
    const RECT& client = drawing.Client();
    Drawn drawn{drawing.Pixel(client.right - 3, client.bottom / 2), 0};
    drawn.darkest = drawn.face;
    for (LONG y = 1; y < client.bottom - 1; ++y) {
        for (LONG x = 1; x < client.right / 2; ++x) {
            const COLORREF pixel = drawing.Pixel(x, y);
            if (Luminance(pixel) < Luminance(drawn.darkest)) drawn.darkest = pixel;
        }
    }
    return drawn;
}

// The administrator's login: the password edit masks what is typed (a
// screen reader then gives no letter of it); the fixed user name stays
// disabled, but its text reads at 4.5:1 or more on the edit's face.
TEST(Win32LoginDialogTest, ThePasswordIsMaskedAndTheFixedUserNameIsLegible)
{
    ASSERT_TRUE(StartCommonControls());
    Win32DialogServices dialogs(GetModuleHandleW(nullptr));
    LONG_PTR passwordStyle = 0;
    LONG_PTR userNameStyle = 0;
    bool userNameEnabled = true;
    Drawn drawn{};
    actOnLogin = [&](HWND login) {
        passwordStyle = GetWindowLongPtrW(GetDlgItem(login, kPasswordEdit), GWL_STYLE);
        userNameStyle = GetWindowLongPtrW(GetDlgItem(login, kUserNameEdit), GWL_STYLE);
        userNameEnabled = IsWindowEnabled(GetDlgItem(login, kUserNameEdit)) != FALSE;
        drawn = DrawnColours(GetDlgItem(login, kUserNameEdit));
        PostMessageW(login, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    SetTimer(nullptr, 0, 10, ActOnLogin);
    LoginAnswer answer{};
    EXPECT_EQ(dialogs.RunLoginDialog({"WWWWWWWW", false, "Administrator login"}, answer), 0);
    EXPECT_NE(passwordStyle & ES_PASSWORD, 0);
    EXPECT_EQ(userNameStyle & ES_PASSWORD, 0);
    EXPECT_FALSE(userNameEnabled);
    EXPECT_GE(Contrast(drawn.darkest, drawn.face), 4.5) << std::hex << "text " << drawn.darkest << " on " << drawn.face;
}

TEST(Win32LoginDialogTest, WhatIsTypedOrPastedIsWhatIsSentInTheFieldsBytes)
{
    ASSERT_TRUE(StartCommonControls());
    Win32DialogServices dialogs(GetModuleHandleW(nullptr));
    const struct {
        const char* what;
        bool paste;
        std::wstring typed;
        std::wstring kept;
    } cases[] = {
        {"ASCII", false, L"0123456789abcdefOVER", L"0123456789abcdef"},
        {"two-byte letters", false, std::wstring(10, L'\u00e4'), std::wstring(8, L'\u00e4')},
        // Five three-byte letters take 15 bytes; a sixth does not fit, a plain letter does.
        {"three-byte letters, then one of one byte", false, L"\u65e5\u672c\u8a9e\u306e\u30e6\u30fc\u30b6x",
         L"\u65e5\u672c\u8a9e\u306e\u30e6x"},
        {"a paste of two-byte letters", true, std::wstring(10, L'\u00fc'), std::wstring(8, L'\u00fc')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring shownName;
        std::wstring shownPassword;
        actOnLogin = [&](HWND login) {
            for (int id : {kUserNameEdit, kPasswordEdit}) {
                HWND edit = GetDlgItem(login, id);
                if (c.paste) {
                    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.typed.c_str()));
                } else {
                    Type(edit, c.typed);
                }
            }
            shownName = TextOf(GetDlgItem(login, kUserNameEdit));
            shownPassword = TextOf(GetDlgItem(login, kPasswordEdit));
            PostMessageW(login, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        SetTimer(nullptr, 0, 10, ActOnLogin);
        LoginAnswer answer{};
        ASSERT_EQ(dialogs.RunLoginDialog({"", true}, answer), 1);
        EXPECT_EQ(shownName, c.kept);
        EXPECT_EQ(shownPassword, c.kept);
        EXPECT_EQ(std::string(answer.userName), Utf8(c.kept));
        EXPECT_EQ(std::string(answer.password), Utf8(c.kept));
    }
}

} // namespace
