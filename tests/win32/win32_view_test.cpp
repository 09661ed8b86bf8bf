// The Win32 main window, made for real but never shown: its controls as the
// template places them, the view's methods over the native controls, and
// the window's events reaching the handlers. Runs under wine or on Windows.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/accessible_names.h"
#include "app/exchange_progress.h"
#include "app/table_columns.h"
#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "protocol/device_list.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/protocol_fixture.h"
#include "tests/win32/client_drawing.h"
#include "ui/main_dialog.h"
#include "ui/win32/clipboard_text.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/dialog_memory.h"
#include "ui/win32/focus_ring.h"
#include "ui/win32/painting_waits_win32.h"
#include "ui/win32/spoken_names.h"
#include "ui/win32/win32_dialogs.h"
#include "ui/win32/win32_front_end.h"
#include "ui/win32/win32_main_window.h"

namespace {

// The sub-codes of the two requests that follow a choice of device. They key the scripted answers
// and are compared with what QuestionsAsked reads back from the sent bytes.
constexpr uint8_t kVolumeQuestion = 3;
constexpr uint8_t kSslQuestion = 19;
// The ids of the two edits in the login dialog, used to reach them from outside while the dialog
// is open.
constexpr int kUserNameEdit = 1016;
constexpr int kPasswordEdit = 1017;

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The box of a control in its dialog's client area, in pixels.
RECT ClientBox(HWND dialog, HWND control)
{
    RECT box;
    GetWindowRect(control, &box);
    // A RECT is laid out as two points, so a count of 2 converts both corners at once; the null
    // source window stands for screen coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// A modal dialog of this thread other than `except`, once it is up.
struct FoundDialog {
    // The owner has to be left out because a test may have shown it, and it could then be taken
    // for the dialog it opened.
    HWND except;
    HWND found;
};

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM data)
{
    auto& look = *reinterpret_cast<FoundDialog*>(data);
    // A dialog exists before it is shown, so one that is still hidden is passed over and found on
    // a later tick. The class name is the one the system gives its dialogs.
    if (window != look.except && IsWindowVisible(window) && ClassOf(window) == L"#32770") {
        look.found = window;
        // FALSE stops the enumeration at the first match; TRUE below goes on to the next window.
        return FALSE;
    }
    return TRUE;
}

// What a test does to the modal dialog it opens, from inside its modal loop.
std::function<void(HWND)> actOnDialog;
// A timer callback takes no argument of the caller's, so the action and the owner travel through
// these two globals. One dialog at a time can be waited for.
HWND dialogOwner = nullptr;

// Called from the modal loop that the opened dialog runs, since that loop dispatches timer
// messages too. While no dialog is visible it returns with the timer still running, and so tries
// again 10 ms later.
void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    FoundDialog look{dialogOwner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOtherDialog, reinterpret_cast<LPARAM>(&look));
    if (look.found == nullptr) return;
    // The timer is stopped before the action runs: an action that pumps messages would otherwise
    // let the next tick start it a second time.
    KillTimer(nullptr, timer);
    actOnDialog(look.found);
}

// Runs `open` (which shows a modal dialog) with `act` done to the dialog.
template <typename Open>
auto WithDialog(HWND owner, std::function<void(HWND)> act, Open open)
{
    // Everything is set up before `open`, which blocks until the dialog ends. The action therefore
    // has to bring about that end, usually by posting a command, or the call does not return. The
    // result is what `open` returns.
    actOnDialog = std::move(act);
    dialogOwner = owner;
    SetTimer(nullptr, 0, 10, ActOnDialog);
    return open();
}

std::wstring TextOf(HWND window)
{
    // Longer texts are cut at 127 characters, which leaves room for the terminator.
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// What the system's accessibility says a window is called: a screen
// reader's question. Empty when it has no answer.
std::wstring AccessibleName(HWND window)
{
    // IID_IAccessible by value: liboleacc's symbol of that name is an import
    // thunk, not the identifier.
    static const IID accessibleInterface = {
        0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), accessibleInterface,
                                          reinterpret_cast<void**>(&accessible)))) {
        return {};
    }
    // An accessible object can also answer for its child elements; CHILDID_SELF asks for the name
    // of the window's object itself.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring said;
    // S_FALSE is a success code that means there is no name, so the test is for S_OK and not
    // merely for the absence of failure.
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr) said = name;
    // The string belongs to the caller, and freeing a null one is allowed, so the line serves both
    // outcomes. The text has been copied into `said` by then.
    SysFreeString(name);
    accessible->Release();
    return said;
}

// Each label of `dialogTemplate` that names a control stands just before it
// in z-order, where a screen reader looks for a control's name: the texts
// of the labels found so.
std::vector<std::wstring> LabelsBeforeTheirControls(HWND dialog, const DialogTemplate& dialogTemplate)
{
    std::vector<std::wstring> labels;
    // The namings run parallel to the template's controls: entry i speaks of controls[i], and a
    // negative labelIndex means that no label names it.
    const std::vector<ControlNaming> namings = NameControls(dialogTemplate);
    for (size_t i = 0; i < namings.size(); ++i) {
        if (namings[i].labelIndex < 0) continue;
        // The real window's z-order is asked, not the template's list. A label that has drifted
        // from its control is left out of the result, so the caller's comparison with the full
        // list fails.
        const HWND before = GetWindow(GetDlgItem(dialog, dialogTemplate.controls[i].id), GW_HWNDPREV);
        if (before != nullptr && ClassOf(before) == L"Static") labels.push_back(TextOf(before));
    }
    return labels;
}

// What the clipboard holds as text; empty when it holds none.
std::wstring ClipboardText()
{
    return ReadClipboardText(nullptr);
}

void ClearClipboard()
{
    if (OpenClipboard(nullptr) == FALSE) return;
    EmptyClipboard();
    CloseClipboard();
}

void PutOnClipboard(const std::wstring& text)
{
    if (OpenClipboard(nullptr) == FALSE) return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(GlobalLock(data), text.c_str(), bytes);
        GlobalUnlock(data);
        if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) GlobalFree(data);
    }
    CloseClipboard();
}

// `key` pressed with Ctrl held, as the control reads the keyboard's state.
void PressWithControl(HWND control, WPARAM key)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(control, WM_KEYDOWN, key, 0);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

class Win32ViewTest : public ProtocolTest {
protected:
    // Each test starts from one scripted device on the fake network and a window already attached
    // to its dialog logic. Nothing has been searched for yet, so a test that needs rows presses
    // Refresh first.
    void SetUp() override
    {
        ASSERT_TRUE(StartCommonControls());
        Open();
        devices.assign(1, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        // The answer yields two volumes, split at the colon. The literal is broken after \x9c
        // because the b that follows is a hexadecimal digit and would be read as part of the
        // escape.
        devices[0].answers = {{kVolumeQuestion,
                               "public:Fotos \xc3\x9c"
                               "bersicht"},
                              {kSslQuestion, "1"}};
        Attach(*lan, devices);
        // The recording dialogs count what would be shown, so a test of the main window does not
        // stop in a modal box. Tests of the real boxes make their own Win32DialogServices.
        window.SetDialogs(dialogs);
        window.Attach(dialog);
    }

    HWND Item(int id) const { return GetDlgItem(window.Window(), id); }
    // A second device, answering after the first: the table's second row.
    void AddArchiveDevice()
    {
        devices.push_back(ScriptedDevice{});
        devices[1].profile.name = "ARCHIVE";
        devices[1].profile.ipv4 = {192, 168, 0, 33};
        devices[1].profile.hwAddress[5] = 0x33;
        devices[1].answers = {{kVolumeQuestion, "archive"}};
        devices[1].latencyMicroseconds = 9000;
    }

    // SendMessageW returns only after the window has handled the message, so a test can check the
    // effects on its next line without pumping messages.
    void Send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessageW(window.Window(), message, wParam, lParam); }

    // This is the notice a button sends its parent. It goes straight to the window, whether or not
    // the button has the focus or is enabled.
    void Press(int button) { Send(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(Item(button))); }

    // Changes the selection by message alone, with no click or key behind it. The window does not
    // take that for a choice by the user, and the test of row keys relies on the difference.
    void SelectRow(int table, int row)
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Item(table), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }

    // What the list sends when the left button comes up over it.
    void ClickDeviceRow(int row)
    {
        // The row is selected before the notice goes out, in the order of a real click: the list
        // selects when the button goes down and notifies when it comes up.
        SelectRow(kDeviceTable, row);
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = Item(kDeviceTable);
        click.hdr.idFrom = kDeviceTable;
        click.hdr.code = NM_CLICK;
        click.iItem = row;
        Send(WM_NOTIFY, kDeviceTable, reinterpret_cast<LPARAM>(&click));
    }

    // The questions sent to the device, by sub-code.
    std::vector<int> QuestionsAsked() const
    {
        std::vector<int> asked;
        for (const auto& sent : lan->sent) {
            // The sub-code is byte 21, so a packet needs at least 22 bytes to have one. Packets
            // that are shorter or begin with another byte, such as those of a search, are left
            // out.
            if (sent.bytes.size() > 21 && sent.bytes[0] == 0x03) asked.push_back(sent.bytes[21]);
        }
        return asked;
    }

    std::vector<ScriptedDevice> devices;
    FakeNetworkDrives drives;
    FakeSystemFacts facts;
    MemorySettings settings;
    MemorySecrets secrets;
    RecordingDialogs dialogs;
    // The window and the dialog logic are declared last because `dialog` is initialised from the
    // window and the fakes above it. Destruction runs in reverse, so `dialog` goes first.
    Win32MainWindow window{GetModuleHandleW(nullptr)};
    MainDialog dialog{window, dialogs, {drives, facts, settings, secrets}, session};
};

// The template's controls and the window's children are walked in step, each child compared with
// the entry at the same place. As z-order is also tab order, this one walk proves the order along
// with class, place and style.
TEST_F(Win32ViewTest, EveryControlIsWhereTheTemplatePutsItOfItsClassInTabOrder)
{
    const DialogTemplate main = ProgramDialogTemplate("main_dialog");
    const HWND dialogWindow = window.Window();
    EXPECT_FALSE(IsWindowVisible(dialogWindow)) << "made hidden";
    RECT client;
    GetClientRect(dialogWindow, &client);
    // The template measures in dialog units. With left and top at zero, the converted right and
    // bottom are the width and height that the client area should have.
    RECT size{0, 0, main.width, main.height};
    MapDialogRect(dialogWindow, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);

    HWND child = GetWindow(dialogWindow, GW_CHILD);
    for (const ControlTemplate& control : main.controls) {
        SCOPED_TRACE(control.kind + " " + std::to_string(control.id) + " " + control.text);
        ASSERT_NE(child, nullptr) << "fewer controls than the template";
        ControlKindStyle kind{};
        ASSERT_TRUE(StyleOfKind(control.kind, kind));
        EXPECT_EQ(lstrcmpiW(ClassOf(child).c_str(), kind.className), 0);
        // Controls with a negative id, such as plain labels, cannot be told apart by it, so for
        // them the place in the walk has to do.
        if (control.id >= 0) {
            EXPECT_EQ(GetDlgCtrlID(child), control.id);
        }
        // Place and size converted each on its own, as the dialog manager does.
        RECT expected{control.x, control.y, control.width, control.height};
        // The rectangle holds width and height where edges would normally be, so each number is
        // rounded alone. With a base unit 6 pixels wide, x 1 and width 1 each become 1.5 and round
        // to 2, ending at pixel 4; an edge at 2 units would fall on 3.
        MapDialogRect(dialogWindow, &expected);
        const RECT box = ClientBox(dialogWindow, child);
        EXPECT_EQ(box.left, expected.left);
        EXPECT_EQ(box.top, expected.top);
        EXPECT_EQ(box.right - box.left, expected.right);
        // A drop-down list's height in the template includes its open list.
        if (kind.className != std::wstring(L"COMBOBOX")) {
            EXPECT_EQ(box.bottom - box.top, expected.bottom);
        }
        // The dialog manager draws a child's border as a sunken edge.
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_EXSTYLE));
        // A drop-down list hands its scroll bar to its open list, which shows
        // it only when the items overflow.
        DWORD own = kind.style & ~WS_BORDER;
        if (kind.className == std::wstring(L"COMBOBOX")) own &= ~WS_VSCROLL;
        EXPECT_EQ(style & own, own);
        // WS_BORDER was taken out of `own` because it may show up in either of two places; a plain
        // border and a sunken edge both count.
        if (kind.style & WS_BORDER) {
            EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE));
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // Having used up the template, the walk must also have run out of children. A null any earlier
    // stops the test at the assertion in the loop.
    EXPECT_EQ(child, nullptr) << "more controls than the template";
}

TEST_F(Win32ViewTest, ScreenReadersFindEachControlsLabelJustBeforeItAndTheRestAnnotated)
{
    const DialogTemplate main = ProgramDialogTemplate("main_dialog");
    // The labels come in the template's order of the controls they name, so this comparison also
    // fails if one is missing or two have changed places.
    EXPECT_EQ(LabelsBeforeTheirControls(window.Window(), main),
              (std::vector<std::wstring>{L"I P :", L"Netmask :", L"Gateway :", L"Available Drive Letters :",
                                         L"Receive DHCP :"}));
    // The login dialog's too; and where the system's accessibility reads a
    // name from the label before a control (wine's does for edits), it
    // finds the label's.
    Win32DialogServices boxes(GetModuleHandleW(nullptr));
    boxes.SetOwner(window.Window());
    std::vector<std::wstring> loginLabels;
    std::wstring passwordSaid;
    LoginAnswer answer{};
    WithDialog(
        window.Window(),
        [&](HWND box) {
            loginLabels = LabelsBeforeTheirControls(box, ProgramDialogTemplate("login_dialog"));
            passwordSaid = AccessibleName(GetDlgItem(box, kPasswordEdit));
            // The cancel is posted, not sent: it is served only after this function returns, so
            // the box is still alive for the annotations read below. A failed assertion leaves
            // only this function, and the box closes all the same.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            const std::vector<SpokenAnnotation> loginAnnotations =
                SpokenAnnotations(box, ProgramDialogTemplate("login_dialog"), "Login for the share \\\\N\\v");
            ASSERT_FALSE(loginAnnotations.empty());
            // The text given for the dialog as a whole comes first, attached to the box itself and
            // as a description, so it does not take the place of the box's name.
            EXPECT_EQ(loginAnnotations[0].window, box);
            EXPECT_TRUE(loginAnnotations[0].description);
            EXPECT_EQ(loginAnnotations[0].text, L"Login for the share \\\\N\\v");
        },
        [&] {
            return boxes.RunLoginDialog({"", true}, answer);
        });
    EXPECT_EQ(loginLabels, (std::vector<std::wstring>{L"User name :", L"Password :"}));
    // Only the first eight letters are compared, because the spoken name may carry the rest of the
    // label, such as its colon.
    EXPECT_EQ(passwordSaid.substr(0, 8), L"Password");

    // What no label says is annotated: the tables, the address parts, the
    // progress bar, the Configuration button's description; buttons say
    // their own text.
    std::vector<std::wstring> annotated;
    std::vector<std::pair<HWND, std::wstring>> parts;
    for (const SpokenAnnotation& a : SpokenAnnotations(window.Window(), main)) {
        // The edits of an address field are children of that field and not of the window, so the
        // parent tells a control's own annotation from one of an address part.
        if (GetParent(a.window) == window.Window()) {
            annotated.push_back((a.description ? L"description " : L"") + std::to_wstring(GetDlgCtrlID(a.window)) +
                                L" " + a.text);
        } else {
            parts.emplace_back(a.window, a.text);
        }
    }
    EXPECT_EQ(annotated, (std::vector<std::wstring>{
                             L"1000 Network Storage Device",
                             L"description 1008 Opens the device's web interface in the browser",
                             L"1006 IP address",
                             L"1010 Netmask",
                             L"1011 Gateway",
                             L"1001 Drive Mapping volumes",
                             L"1013 Available Drive Letters",
                             L"1015 Receive DHCP",
                             L"1031 Progress",
                         }));
    // Each field's four edits, left to right.
    ASSERT_EQ(parts.size(), 12u);
    // The address field is annotated first, so its four parts fill places 0 to 3 of the twelve,
    // and the gateway's last part is at 11.
    const std::vector<HWND> addressParts = AddressPartWindows(Item(kAddressField));
    ASSERT_EQ(addressParts.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parts[i].first, addressParts[i]);
        EXPECT_EQ(ClassOf(parts[i].first), L"Edit");
        EXPECT_EQ(parts[i].second, L"IP address, part " + std::to_wstring(i + 1) + L" of 4");
    }
    EXPECT_TRUE(IsChild(Item(kGatewayField), parts[11].first));
    EXPECT_EQ(parts[11].second, L"Gateway, part 4 of 4");
}

// The ring goes round the control with the focus, an address field for
// its parts, just outside it, in white on the blue.
TEST_F(Win32ViewTest, TheFocusRingGoesRoundTheFocusedControlOutsideIt)
{
    // The window is shown for this test alone and hidden again at its end.
    ShowWindow(window.Window(), SW_SHOW);
    RECT client;
    GetClientRect(window.Window(), &client);
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen. A new memory context holds a one-colour bitmap of a
    // single pixel, and one made to match that could not hold the ring's colour.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    // The context's first bitmap is kept so that it can be put back at the end: a bitmap cannot be
    // deleted while it is selected into a context.
    const HGDIOBJ before = SelectObject(dc, bitmap);
    for (const int id : {kRefreshButton, kAddressField, kDriveLetterChoice, kDeviceTable}) {
        SCOPED_TRACE(id);
        window.Focus(id);
        if (id == kAddressField) {
            EXPECT_NE(GetFocus(), Item(id)) << "the focus is in a part";
        }
        // For the address field the focus is in one of its edits, yet FocusedControl has to give
        // the whole field, or the ring would be drawn round a single part.
        EXPECT_EQ(FocusedControl(window.Window()), Item(id));
        const RECT ring = FocusRingBox(window.Window(), Item(id));
        RECT box{};
        GetWindowRect(Item(id), &box);
        MapWindowPoints(nullptr, window.Window(), reinterpret_cast<POINT*>(&box), 2);
        // The ring's box is larger than the control's by the ring's width; the left and the bottom
        // edge are measured here.
        EXPECT_EQ(box.left - ring.left, kFocusRingWidth);
        EXPECT_EQ(ring.bottom - box.bottom, kFocusRingWidth);
        // The bitmap is blackened for each control, so that the ring of the round before cannot
        // satisfy the pixel checks.
        PatBlt(dc, 0, 0, client.right, client.bottom, BLACKNESS);
        PaintFocusRing(window.Window(), dc);
        EXPECT_EQ(GetPixel(dc, ring.left, (ring.top + ring.bottom) / 2), kFocusRingColour);
        EXPECT_EQ(GetPixel(dc, ring.left + 1, (ring.top + ring.bottom) / 2), kFocusRingColour);
        // A rectangle's bottom lies one past its last row of pixels, so the lowest row of the ring
        // is at bottom - 1. The left edge is inside the box and needs no such step.
        EXPECT_EQ(GetPixel(dc, (ring.left + ring.right) / 2, ring.bottom - 1), kFocusRingColour);
        EXPECT_EQ(GetPixel(dc, box.left, (box.top + box.bottom) / 2), RGB(0, 0, 0)) << "the control is left alone";
    }
    SelectObject(dc, before);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ShowWindow(window.Window(), SW_HIDE);
}

TEST_F(Win32ViewTest, TheWindowHasItsFontIconAboutEntryColumnsAndHiddenProgressLine)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window.Window(), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    // Caption, system menu and minimise box, no maximise box, a fixed frame, in the task bar.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.Window(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_FALSE(style & (WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongPtrW(window.Window(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_NE(SendMessageW(window.Window(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window.Window(), WM_GETICON, ICON_SMALL, 0), 0);

    const HMENU menu = GetSystemMenu(window.Window(), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), 16u);
    wchar_t entry[64] = {};
    GetMenuStringW(menu, 16, entry, 64, MF_BYCOMMAND);
    EXPECT_STREQ(entry, L"About Varnel Lumora Utility(&A)...");
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR,
              static_cast<UINT>(MF_SEPARATOR));

    // At 96 dpi, each column as the tables' description has it.
    for (const int table : {kDeviceTable, kVolumeTable}) {
        SCOPED_TRACE(table);
        const HWND list = Item(table);
        EXPECT_TRUE(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
        const std::vector<ColumnLook> columns = ColumnsOf(table);
        ASSERT_FALSE(columns.empty());
        const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        ASSERT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(columns.size()));
        for (size_t i = 0; i < columns.size(); ++i) {
            wchar_t title[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.pszText = title;
            column.cchTextMax = 64;
            SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
            EXPECT_EQ(Utf8Text(title), Translate(columns[i].title));
            EXPECT_EQ(column.cx, columns[i].width);
            EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        }
    }
    EXPECT_FALSE(GetWindowLongPtrW(Item(kProgressText), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(Item(kProgressBar), GWL_STYLE) & WS_VISIBLE);
}

// A notice is the line alone, its text within the line's box in the
// window's own font: each notice this window says.
TEST_F(Win32ViewTest, EachNoticeFitsTheProgressLine)
{
    FakeSystemFacts windows;
    windows.hasWindowsVersion = true;
    for (const std::string& notice : {std::string("No answer: a firewall may block UDP port 13579."),
                                      NoAnswerNoticeText(windows), ElevatedNoticeText()}) {
        SCOPED_TRACE(notice);
        window.ShowNotice(notice);
        const HWND line = Item(kProgressText);
        EXPECT_TRUE(GetWindowLongPtrW(line, GWL_STYLE) & WS_VISIBLE);
        EXPECT_FALSE(GetWindowLongPtrW(Item(kProgressBar), GWL_STYLE) & WS_VISIBLE);
        wchar_t text[128] = {};
        const int length = GetWindowTextW(line, text, 128);
        EXPECT_EQ(Utf8Text(std::wstring(text, static_cast<size_t>(length))), notice);
        const HDC dc = GetDC(line);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(line, WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, length, &extent);
        SelectObject(dc, old);
        ReleaseDC(line, dc);
        RECT box{};
        GetClientRect(line, &box);
        EXPECT_LE(extent.cx, box.right) << extent.cx;
        EXPECT_LE(extent.cy, box.bottom) << extent.cy;
    }
}

TEST_F(Win32ViewTest, AddressFieldsHoldTheFirstPartMostSignificantOrBlank)
{
    for (int field : {kAddressField, kNetmaskField, kGatewayField}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(window.IsAddressBlank(field));
        // The highest byte is the first part: 0x0A is 10, 0x4D is 77, 0x01 is 1 and 0x14 is 20,
        // which shows as 10.77.1.20.
        window.SetAddress(field, 0x0A4D0114u);
        EXPECT_FALSE(window.IsAddressBlank(field));
        int parts[4] = {};
        window.AddressParts(field, parts);
        EXPECT_EQ(std::vector<int>(parts, parts + 4), (std::vector<int>{10, 77, 1, 20}));
        wchar_t shown[32] = {};
        GetWindowTextW(Item(field), shown, 32);
        EXPECT_STREQ(shown, L"10.77.1.20");
        window.BlankAddress(field);
        EXPECT_TRUE(window.IsAddressBlank(field));
        window.AddressParts(field, parts);
        EXPECT_EQ(std::vector<int>(parts, parts + 4), (std::vector<int>{0, 0, 0, 0}));
    }
}

// A whole address pasted into any part fills all four, the focus at the end
// of the last, by Ctrl+V (its character) or the paste the menu and
// Shift+Insert send.
TEST_F(Win32ViewTest, AWholeAddressPastedIntoAnyPartFillsTheField)
{
    ShowWindow(window.Window(), SW_SHOW);
    constexpr WPARAM kControlV = 0x16;
    const struct {
        int field;
        int part;
        const wchar_t* pasted;
        UINT message;
        const wchar_t* after;
        int focusAfter;
    } cases[] = {
        {kAddressField, 0, L"10.77.2.40", WM_PASTE, L"10.77.2.40", 3},
        {kAddressField, 2, L" 10.77.2.40\r\n", WM_CHAR, L"10.77.2.40", 3},
        {kNetmaskField, 2, L"010.077.002.040", WM_PASTE, L"10.77.2.40", 3},
        {kGatewayField, 1, L"10.77.2.40", WM_CHAR, L"10.77.2.40", 3},
        // Not a whole address: digits go into the part, anything else is
        // refused, as typed keys are.
        {kAddressField, 2, L"10.77.2.40.5", WM_PASTE, L"192.168.1.7", 2},
        {kAddressField, 2, L"a.b.c.d", WM_CHAR, L"192.168.1.7", 2},
        {kAddressField, 2, L"10.77.2", WM_PASTE, L"192.168.1.7", 2},
        {kAddressField, 2, L"12", WM_PASTE, L"192.168.12.7", 2},
        {kAddressField, 2, L"12", WM_CHAR, L"192.168.12.7", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8Text(c.pasted) + " into part " + std::to_string(c.part + 1) + " of " +
                     std::to_string(c.field));
        const HWND field = Item(c.field);
        const std::vector<HWND> parts = AddressPartWindows(field);
        ASSERT_EQ(parts.size(), 4u);
        SendMessageW(field, IPM_SETADDRESS, 0, MAKEIPADDRESS(192, 168, 1, 7));
        SetFocus(parts[c.part]);
        SendMessageW(parts[c.part], EM_SETSEL, 0, -1); // the paste replaces the part's text
        PutOnClipboard(c.pasted);
        SendMessageW(parts[c.part], c.message, c.message == WM_CHAR ? kControlV : 0, c.message == WM_CHAR ? 1 : 0);
        std::wstring shown;
        for (const HWND part : parts) shown += (shown.empty() ? L"" : L".") + TextOf(part);
        EXPECT_EQ(shown, c.after);
        EXPECT_EQ(GetFocus(), parts[c.focusAfter]);
    }
    ShowWindow(window.Window(), SW_HIDE);
}

// What a list shows at `index`, as the user reads it.
std::string ShownItem(HWND choice, int index)
{
    const auto length = SendMessageW(choice, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(choice, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    return Utf8Text(text.c_str());
}

// The template's items are the program's texts, shown in the user's
// language; the drive list's are letters and share paths, shown as they
// came even where one reads like a program text (the run in German,
// win32.view_lists_in_german, tells them apart).
TEST_F(Win32ViewTest, ListsTakeTheirItemsTheDhcpOneFromTheTemplateSortedNoneChosen)
{
    ASSERT_EQ(window.ItemCount(kDhcpChoice), 2);
    EXPECT_EQ(window.ItemText(kDhcpChoice, 0), "Disable");
    EXPECT_EQ(window.ItemText(kDhcpChoice, 1), "Enable");
    EXPECT_EQ(window.ChosenItem(kDhcpChoice), kNoItem);
    EXPECT_EQ(GetWindowLongPtrW(Item(kDhcpChoice), GWL_STYLE) & CBS_DROPDOWNLIST, CBS_DROPDOWNLIST);

    window.SetItems(kDriveLetterChoice, {"Z:", "Y:  \\\\NAS-OFFICE\\public", "M:"});
    ASSERT_EQ(window.ItemCount(kDriveLetterChoice), 3);
    EXPECT_EQ(window.ItemText(kDriveLetterChoice, 0), "Z:") << "the drive list keeps its order";
    EXPECT_EQ(window.ItemText(kDriveLetterChoice, 1), "Y:  \\\\NAS-OFFICE\\public");
    EXPECT_EQ(window.ChosenItem(kDriveLetterChoice), kNoItem);
    if (const char* expected = std::getenv("LUMORA_EXPECT_LANGUAGE")) {
        ASSERT_NE(UserCatalog(), nullptr);
        EXPECT_STREQ(UserCatalog()->language, expected);
    }
    EXPECT_EQ(ShownItem(Item(kDhcpChoice), 1), TranslateIn(UserCatalog(), "Enable"));
    window.SetItems(kDriveLetterChoice, {"Z:", "Y:  \\\\NAS-OFFICE\\public", "Enable"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ShownItem(Item(kDriveLetterChoice), i), window.ItemText(kDriveLetterChoice, i));
    window.ChooseItem(kDriveLetterChoice, 2);
    EXPECT_EQ(window.ChosenItem(kDriveLetterChoice), 2);
    window.SetItems(kDriveLetterChoice, {"Q:"});
    EXPECT_EQ(window.ItemCount(kDriveLetterChoice), 1);
    EXPECT_EQ(window.ChosenItem(kDriveLetterChoice), kNoItem);
}

TEST_F(Win32ViewTest, RefreshAndAClickOnARowReachTheirHandlersOverTheRealLists)
{
    Press(kRefreshButton);
    ASSERT_EQ(window.RowCount(kDeviceTable), 1);
    EXPECT_EQ(window.CellText(kDeviceTable, 0, 0), "NAS-OFFICE");
    // A search lists the devices and asks none of them anything; the questions wait until a row is
    // chosen.
    EXPECT_TRUE(QuestionsAsked().empty());

    ClickDeviceRow(0);
    // Both questions go out for one click, and in this order, the volumes first.
    EXPECT_EQ(QuestionsAsked(), (std::vector<int>{kVolumeQuestion, kSslQuestion}));
    ASSERT_EQ(window.RowCount(kVolumeTable), 2);
    EXPECT_EQ(window.CellText(kVolumeTable, 1, 0),
              "Fotos \xc3\x9c"
              "bersicht");
    EXPECT_EQ(dialog.deviceSelected, 1);
    EXPECT_EQ(window.ChosenItem(kDhcpChoice), 0) << "the device's flag chooses an item";

    // A click of the right button is another notice, and asks nothing.
    ForgetRecorded();
    NMITEMACTIVATE right{};
    // The same list and the same kind of message as a click, with only the code changed, so the
    // handler has to tell the buttons apart by it.
    right.hdr = {Item(kDeviceTable), static_cast<UINT_PTR>(kDeviceTable), static_cast<UINT>(NM_RCLICK)};
    Send(WM_NOTIFY, kDeviceTable, reinterpret_cast<LPARAM>(&right));
    EXPECT_TRUE(QuestionsAsked().empty());
}

// Takes Copy in the context menu when one opens; how many opened since
// it was set.
int MenusOpened(bool start)
{
    static int opened = 0;
    static UINT_PTR timer = 0;
    if (start) {
        opened = 0;
        timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
            const HWND menu = FindWindowW(L"#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) return;
            ++opened;
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        });
    } else if (timer != 0) {
        KillTimer(nullptr, timer);
        timer = 0;
    }
    return opened;
}

// The middle of a row, in the table's own co-ordinates.
LPARAM RowMiddle(HWND table, int row)
{
    RECT box{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(table, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&box));
    return MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

// The right button at `at`, down and up, as the table gets it.
void RightClick(HWND table, LPARAM at)
{
    SendMessageW(table, WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(table, WM_RBUTTONUP, 0, at);
}

// Ctrl+C copies the selected row. The right button's menu copies the row
// under the pointer, in both tables, and neither selects it nor asks the
// device anything; below the last row, or on the titles, it opens none.
TEST_F(Win32ViewTest, CtrlCCopiesTheSelectedRowAndTheRightButtonsMenuTheRowUnderThePointer)
{
    AddArchiveDevice();
    Press(kRefreshButton);
    ASSERT_EQ(window.RowCount(kDeviceTable), 2);
    ClickDeviceRow(0);
    ForgetRecorded();
    PressWithControl(Item(kDeviceTable), 'C');
    EXPECT_EQ(ClipboardText(), L"NAS-OFFICE\t192.168.0.32\t255.255.255.0\t192.168.0.1\tDisable\t00:11:22:33:44:55");
    SelectRow(kVolumeTable, 0);

    const struct {
        int table;
        const wchar_t* secondRow;
    } tables[] = {
        {kDeviceTable, L"ARCHIVE\t192.168.0.33\t255.255.255.0\t192.168.0.1\tDisable\t00:11:22:33:44:33"},
        {kVolumeTable, L"\\\\NAS-OFFICE\\Fotos \u00dcbersicht"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        const HWND table = Item(t.table);
        ClearClipboard();
        MenusOpened(true);
        RightClick(table, RowMiddle(table, 1));
        EXPECT_EQ(MenusOpened(false), 1);
        EXPECT_EQ(ClipboardText(), t.secondRow);
        EXPECT_EQ(window.SelectedRow(t.table), 0);
        EXPECT_EQ(window.CurrentRow(t.table), 0);

        RECT last{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(table, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
        RECT client;
        GetClientRect(table, &client);
        ASSERT_LT(last.bottom + 6, client.bottom);
        const HWND titles = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
        RECT title;
        GetWindowRect(titles, &title);
        MenusOpened(true);
        RightClick(table, MAKELPARAM(last.left + 10, last.bottom + 6));
        SendMessageW(table, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(titles),
                     MAKELPARAM(title.left + 10, (title.top + title.bottom) / 2));
        EXPECT_EQ(MenusOpened(false), 0);
        EXPECT_EQ(ClipboardText(), t.secondRow);
        EXPECT_EQ(window.SelectedRow(t.table), 0);
    }
    EXPECT_TRUE(QuestionsAsked().empty());
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
}

// A click on a column title sorts the rows by it and a second the other
// way, with the title's arrow to say so; the selected device stays
// selected and is asked nothing.
TEST_F(Win32ViewTest, AClickOnAColumnTitleSortsTheDevicesAndKeepsTheSelection)
{
    AddArchiveDevice();
    ShowWindow(window.Window(), SW_SHOW);
    Press(kRefreshButton);
    ASSERT_EQ(window.CellText(kDeviceTable, 0, kNameColumn), "NAS-OFFICE");
    ClickDeviceRow(0);
    ForgetRecorded();
    const HWND titles = reinterpret_cast<HWND>(SendMessageW(Item(kDeviceTable), LVM_GETHEADER, 0, 0));
    const auto arrow = [titles](int column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(titles, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    };
    for (int column = 0; column < 4; ++column) EXPECT_EQ(arrow(column), 0) << column;
    const struct {
        int column;
        const char* first;
        int arrow;
    } clicks[] = {
        {kNameColumn, "ARCHIVE", HDF_SORTUP},
        {kNameColumn, "NAS-OFFICE", HDF_SORTDOWN},
        {kIpColumn, "NAS-OFFICE", HDF_SORTUP}, // 192.168.0.32 first
        {kIpColumn, "ARCHIVE", HDF_SORTDOWN},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.column);
        RECT box;
        SendMessageW(titles, HDM_GETITEMRECT, static_cast<WPARAM>(click.column), reinterpret_cast<LPARAM>(&box));
        const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        SendMessageW(titles, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(titles, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(window.CellText(kDeviceTable, 0, kNameColumn), click.first);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(arrow(column), column == click.column ? click.arrow : 0) << column;
        }
        const int selected = window.SelectedRow(kDeviceTable);
        EXPECT_EQ(window.CellText(kDeviceTable, selected, kNameColumn), "NAS-OFFICE");
        EXPECT_EQ(window.CurrentRow(kDeviceTable), selected);
    }
    EXPECT_TRUE(QuestionsAsked().empty());
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");

    // The rows stand for their devices: a click on the first is ARCHIVE's.
    ClickDeviceRow(0);
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.33");
    ShowWindow(window.Window(), SW_HIDE);
}

TEST_F(Win32ViewTest, ARowReachedByKeyIsSelectedAsAClickSelectsItOncePerKey)
{
    AddArchiveDevice();
    Press(kRefreshButton);
    ASSERT_EQ(window.RowCount(kDeviceTable), 2);
    ClickDeviceRow(0);
    const char* const addresses[] = {"192.168.0.32", "192.168.0.33"};
    // 'a' is type-ahead: the next row whose name starts so.
    const char* const volumes[] = {"public", "archive"};
    const struct {
        UINT message;
        WPARAM key;
        int row;
        bool moves;
    } steps[] = {
        {WM_KEYDOWN, VK_DOWN, 1, true}, {WM_KEYDOWN, VK_UP, 0, true},    {WM_KEYDOWN, VK_END, 1, true},
        {WM_KEYDOWN, VK_HOME, 0, true}, {WM_KEYDOWN, VK_NEXT, 1, true},  {WM_KEYDOWN, VK_PRIOR, 0, true},
        {WM_CHAR, 'a', 1, true},        {WM_KEYDOWN, VK_DOWN, 1, false}, {WM_KEYDOWN, VK_RIGHT, 1, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.message) + " " + std::to_string(step.key));
        ForgetRecorded();
        dialog.deviceSelected = 0;
        SendMessageW(Item(kDeviceTable), step.message, step.key, 1);
        EXPECT_EQ(window.SelectedRow(kDeviceTable), step.row);
        EXPECT_EQ(QuestionsAsked(), step.moves ? (std::vector<int>{kVolumeQuestion, kSslQuestion}) : std::vector<int>{})
            << "once per key";
        EXPECT_EQ(dialog.deviceSelected, step.moves ? 1 : 0);
        EXPECT_STREQ(selectionContext.deviceAddress, addresses[step.row]);
        EXPECT_EQ(window.CellText(kVolumeTable, 0, 0), volumes[step.row]);
    }

    // What the program moves itself is no choice of the user's.
    ForgetRecorded();
    SelectRow(kDeviceTable, 0);
    EXPECT_STREQ(selectionContext.deviceAddress, addresses[1]);
    Press(kRefreshButton);
    EXPECT_EQ(dialog.deviceSelected, 0);
    EXPECT_TRUE(QuestionsAsked().empty());
}

// Refresh is disabled while its search runs: the focus waits on an enabled
// control meanwhile (a disabled one would leave the keyboard dead), and is
// back on Refresh when the search ends.
TEST_F(Win32ViewTest, ARefreshLeavesTheFocusOnRefreshAndTheKeyboardAliveMeanwhile)
{
    ShowWindow(window.Window(), SW_SHOW);
    window.Focus(kRefreshButton);
    HWND focusDuringSearch = nullptr;
    auto devicesSend = lan->onSend;
    lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
        if (focusDuringSearch == nullptr) focusDuringSearch = GetFocus();
        devicesSend(datagram);
    };
    for (int press = 0; press < 2; ++press) {
        Press(kRefreshButton);
        ASSERT_NE(focusDuringSearch, nullptr);
        EXPECT_NE(focusDuringSearch, Item(kRefreshButton));
        EXPECT_TRUE(IsWindowEnabled(focusDuringSearch));
        EXPECT_EQ(GetFocus(), Item(kRefreshButton));
        focusDuringSearch = nullptr;
    }
    EXPECT_EQ(window.RowCount(kDeviceTable), 1);
    ShowWindow(window.Window(), SW_HIDE);
}

// A table tabbed into may have a focused row that is not selected: the
// first Down or Space selects that row (the device's with its click
// steps), the next Down the row after it.
TEST_F(Win32ViewTest, TheFirstDownOrSpaceSelectsTheFocusedRow)
{
    AddArchiveDevice();
    const struct {
        int table;
        WPARAM key;
    } cases[] = {{kDeviceTable, VK_DOWN}, {kDeviceTable, VK_SPACE}, {kVolumeTable, VK_DOWN}, {kVolumeTable, VK_SPACE}};
    for (const auto& step : cases) {
        SCOPED_TRACE(std::to_string(step.table) + " key " + std::to_string(step.key));
        Press(kRefreshButton);
        ASSERT_EQ(window.RowCount(kDeviceTable), 2);
        if (step.table == kVolumeTable) ClickDeviceRow(0);
        ASSERT_EQ(window.RowCount(step.table), 2);
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Item(step.table), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        LVITEMW focused{};
        focused.stateMask = LVIS_FOCUSED;
        focused.state = LVIS_FOCUSED;
        SendMessageW(Item(step.table), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
        window.Focus(step.table);
        ASSERT_EQ(window.SelectedRow(step.table), kNoRow);
        ASSERT_EQ(window.CurrentRow(step.table), 0);
        ForgetRecorded();

        SendMessageW(Item(step.table), WM_KEYDOWN, step.key, 1);
        if (step.key == VK_SPACE) SendMessageW(Item(step.table), WM_CHAR, L' ', 1);
        EXPECT_EQ(window.SelectedRow(step.table), 0);
        if (step.table == kDeviceTable) {
            EXPECT_EQ(QuestionsAsked(), (std::vector<int>{kVolumeQuestion, kSslQuestion})) << "the click steps, once";
            EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
        }
        SendMessageW(Item(step.table), WM_KEYDOWN, VK_DOWN, 1);
        EXPECT_EQ(window.SelectedRow(step.table), 1);
    }
}

// Tabbed into, with no row selected: the menu the keyboard opens (the
// place -1, -1) opens under the focused row and copies it, as Ctrl+C does,
// and neither selects the row nor asks the device anything.
TEST_F(Win32ViewTest, TheKeyboardsMenuAndCtrlCCopyTheFocusedRow)
{
    ShowWindow(window.Window(), SW_SHOW);
    Press(kRefreshButton);
    LVITEMW focused{};
    focused.stateMask = LVIS_FOCUSED;
    focused.state = LVIS_FOCUSED;
    SendMessageW(Item(kDeviceTable), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
    window.Focus(kDeviceTable);
    ASSERT_EQ(window.SelectedRow(kDeviceTable), kNoRow);
    ForgetRecorded();
    const std::wstring device = L"NAS-OFFICE\t192.168.0.32\t255.255.255.0\t192.168.0.1\tDisable\t00:11:22:33:44:55";
    ClearClipboard();
    static RECT menuBox;
    menuBox = {};
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR timer, DWORD) {
        const HWND menu = FindWindowW(L"#32768", nullptr);
        if (menu == nullptr || !IsWindowVisible(menu)) return;
        KillTimer(nullptr, timer);
        GetWindowRect(menu, &menuBox);
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    });
    SendMessageW(Item(kDeviceTable), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(kDeviceTable)), MAKELPARAM(-1, -1));
    EXPECT_EQ(ClipboardText(), device);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(Item(kDeviceTable), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    POINT under{row.left, row.bottom};
    ClientToScreen(Item(kDeviceTable), &under);
    EXPECT_LE(std::abs(menuBox.left - under.x) + std::abs(menuBox.top - under.y), 2)
        << "menu at " << menuBox.left << "," << menuBox.top << ", row ends at " << under.x << "," << under.y;

    ClearClipboard();
    PressWithControl(Item(kDeviceTable), 'C');
    EXPECT_EQ(ClipboardText(), device);

    EXPECT_EQ(window.SelectedRow(kDeviceTable), kNoRow);
    EXPECT_TRUE(QuestionsAsked().empty());
    ShowWindow(window.Window(), SW_HIDE);
}

// The next context menu, read while it is up: how many opened, its first
// item's text and whether that is greyed. Down and Return then choose the
// item, and Esc closes the menu if it could not be chosen.
struct SeenMenu {
    int opened = 0;
    std::wstring item;
    bool greyed = false;
};

SeenMenu& LastMenu()
{
    static SeenMenu seen;
    return seen;
}

UINT_PTR WatchForMenu()
{
    LastMenu() = {};
    return SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND menu = FindWindowW(L"#32768", nullptr);
        SeenMenu& seen = LastMenu();
        if (menu == nullptr || !IsWindowVisible(menu) || seen.opened > 0) return;
        ++seen.opened;
        const auto items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        wchar_t text[64] = {};
        GetMenuStringW(items, 0, text, 64, MF_BYPOSITION);
        seen.item = text;
        seen.greyed = (GetMenuState(items, 0, MF_BYPOSITION) & MF_GRAYED) != 0;
        PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
        if (seen.greyed) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    });
}

// The keyboard's menu offers Copy greyed exactly when it is on no row: in
// a table without rows it copies nothing, on the focused row it copies it.
TEST_F(Win32ViewTest, TheKeyboardsMenuGreysCopyExactlyWhenItIsOnNoRow)
{
    ShowWindow(window.Window(), SW_SHOW);
    const HWND table = Item(kDeviceTable);
    const std::wstring copy = WideText(Translate("Copy")) + L"\tCtrl+C";
    for (const bool onRow : {false, true}) {
        SCOPED_TRACE(onRow ? "on a row" : "on none");
        if (onRow) {
            Press(kRefreshButton);
            LVITEMW focused{};
            focused.stateMask = LVIS_FOCUSED;
            focused.state = LVIS_FOCUSED;
            SendMessageW(table, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focused));
        }
        ASSERT_EQ(window.RowCount(kDeviceTable) > 0, onRow);
        ClearClipboard();
        const UINT_PTR timer = WatchForMenu();
        SendMessageW(table, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(table), MAKELPARAM(-1, -1));
        KillTimer(nullptr, timer);
        EXPECT_EQ(LastMenu().opened, 1);
        EXPECT_EQ(LastMenu().item, copy);
        EXPECT_EQ(LastMenu().greyed, !onRow);
        EXPECT_EQ(ClipboardText(),
                  onRow ? L"NAS-OFFICE\t192.168.0.32\t255.255.255.0\t192.168.0.1\tDisable\t00:11:22:33:44:55" : L"");
    }
    ShowWindow(window.Window(), SW_HIDE);
}

// With the focus gone on to the boxes it fills, the selected row is drawn
// as with the focus: the user still sees which device or volume they are.
TEST_F(Win32ViewTest, TheSelectedRowStaysInSightWithoutTheFocus)
{
    ShowWindow(window.Window(), SW_SHOW);
    Press(kRefreshButton);
    ClickDeviceRow(0);
    SelectRow(kVolumeTable, 0);
    window.Focus(kApplyButton);
    for (const int id : {kDeviceTable, kVolumeTable}) {
        SCOPED_TRACE(id);
        const HWND table = Item(id);
        EXPECT_NE(GetWindowLongPtrW(table, GWL_STYLE) & LVS_SHOWSELALWAYS, 0);
        const ClientDrawing drawing(table);
        const RECT& client = drawing.Client();
        RECT row{LVIR_BOUNDS, 0, 0, 0};
        SendMessageW(table, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        // Right of the last column's short text, in the row's background.
        const int y = (row.top + row.bottom) / 2;
        EXPECT_EQ(drawing.Pixel(std::min(row.right, client.right) - 4, y), kSelectionColour);
        if (window.RowCount(id) > 1) {
            SendMessageW(table, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
            EXPECT_NE(drawing.Pixel(std::min(row.right, client.right) - 4, (row.top + row.bottom) / 2),
                      kSelectionColour)
                << "the other rows stay plain";
        }
    }
    ShowWindow(window.Window(), SW_HIDE);
}

TEST_F(Win32ViewTest, TheAboutButtonAndTheSystemMenuEntryShowTheSameBox)
{
    Press(kAboutButton);
    Send(WM_SYSCOMMAND, 16, 0);
    // 16 | 3 is 19; with the low four bits masked off it is 16 again, so this too opens the box
    // and brings the count to three.
    Send(WM_SYSCOMMAND, 16 | 0x3, 0); // the low four bits are the system's
    EXPECT_EQ(dialogs.aboutBoxes, 3);
}

TEST_F(Win32ViewTest, EnterEndsNothingEscEndsTheWindowWithoutTheExitStepsExitFreesTheList)
{
    Press(kRefreshButton);
    ASSERT_EQ(deviceList.count, 1);
    Send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(window.Ended()) << "the dialog manager's Enter away from a push button";
    Send(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(window.Ended());
    EXPECT_FALSE(window.Accepted());
    EXPECT_EQ(deviceList.count, 1) << "no Exit steps";
    window.Reopen();
    Press(kExitButton);
    EXPECT_TRUE(window.Ended());
    EXPECT_FALSE(window.Accepted());
    EXPECT_EQ(deviceList.count, 0);
}

TEST_F(Win32ViewTest, ACloseRequestWaitsWhileAnExchangeRunsThenEndsAsCancel)
{
    window.SetBusy(true);
    Send(WM_CLOSE, 0, 0);
    EXPECT_FALSE(window.Ended()) << "no close in the middle of an exchange";
    window.SetBusy(false);
    // The request is sent anew once the window is no longer busy. It ends the window unaccepted,
    // with the same outcome as Esc.
    Send(WM_CLOSE, 0, 0);
    EXPECT_TRUE(window.Ended());
    EXPECT_FALSE(window.Accepted());
}

} // namespace

namespace {

TEST_F(Win32ViewTest, TheLoginDialogShowsTheRequestKeepsSixteenCharactersAndAnswersOnlyOnOk)
{
    Win32DialogServices boxes(GetModuleHandleW(nullptr));
    boxes.SetOwner(window.Window());
    // The defaults describe a cancelled dialog with no name typed; a null typedName leaves the
    // edit as the request filled it. `result` is what the call must return, and the last two are
    // what the answer must hold afterwards.
    const struct {
        LoginRequest request;
        const wchar_t* typedName = nullptr;
        int command = IDCANCEL;
        int result = 0;
        // For the accented name, sixteen characters are read, as far as the m of name. The
        // accented letter takes two bytes, making 17, one too many for the 16 the field holds, so
        // the m goes and 15 whole characters remain.
        const char* userName = "";
        const char* password = "";
    } cases[] = {
        {{"admin", false}, nullptr, IDOK, 1, "admin", "0123456789abcdef"},
        // Sixteen characters read, then cut to the field's bytes, whole characters only.
        {{"", true}, L"ex\u00e4mple-user-name-long", IDOK, 1, "ex\xc3\xa4mple-user-na", "0123456789abcdef"},
        {{"", true}, L"someone", IDCANCEL, 0, "before", "before"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.command == IDOK ? "OK" : "Cancel");
        LoginAnswer answer{};
        // The answer is filled beforehand, so that a cancelled dialog can be seen to leave it
        // untouched: that case expects "before" in both fields.
        std::snprintf(answer.userName, sizeof answer.userName, "%s", "before");
        std::snprintf(answer.password, sizeof answer.password, "%s", "before");
        std::wstring shownName;
        bool nameEnabled = true;
        const int result = WithDialog(
            window.Window(),
            [&](HWND box) {
                EXPECT_EQ(TextOf(box), L"Login");
                shownName = TextOf(GetDlgItem(box, kUserNameEdit));
                // The state is read while the box is open, since the edit is gone when the call
                // returns. It is compared with the request's flag afterwards.
                nameEnabled = IsWindowEnabled(GetDlgItem(box, kUserNameEdit)) != FALSE;
                EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(box, kPasswordEdit), GWL_STYLE) & ES_PASSWORD);
                // Setting the text is not bound by an edit's limit for typing, so all 22
                // characters go in and the cut has to happen when the dialog reads the name.
                if (item.typedName != nullptr) SetDlgItemTextW(box, kUserNameEdit, item.typedName);
                // The edits take 16 characters; what is set past that is cut when typed.
                SendDlgItemMessageW(box, kPasswordEdit, EM_REPLACESEL, FALSE,
                                    reinterpret_cast<LPARAM>(L"0123456789abcdefXYZ"));
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(item.command, BN_CLICKED), 0);
            },
            [&] { return boxes.RunLoginDialog(item.request, answer); });
        EXPECT_EQ(result, item.result);
        EXPECT_EQ(nameEnabled, item.request.userNameEnabled);
        // The only request with a name starts with a; in the other cases the edit must come up
        // empty, before anything is typed.
        EXPECT_EQ(shownName, item.request.userName[0] == 'a' ? L"admin" : L"");
        EXPECT_STREQ(answer.userName, item.userName);
        EXPECT_STREQ(answer.password, item.password);
    }
}

TEST_F(Win32ViewTest, TheDriveInUseQuestionAndTheAboutBoxComeFromTheirTemplates)
{
    Win32DialogServices boxes(GetModuleHandleW(nullptr));
    boxes.SetOwner(window.Window());
    for (int command : {IDOK, IDCANCEL}) {
        bool hasMenu = true;
        std::wstring first;
        const int answer = WithDialog(
            window.Window(),
            [&](HWND box) {
                // Without a system menu the frame offers no close box, so the question is answered
                // by its buttons or their keys.
                hasMenu = (GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU) != 0;
                // The first child in z-order is the first control of the template, which here is
                // the line of the question.
                first = TextOf(GetWindow(box, GW_CHILD));
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
            },
            [&] { return boxes.RunDriveInUseDialog(); });
        // The dialog's own ids are turned into 1 for OK and 0 for Cancel.
        EXPECT_EQ(answer, command == IDOK ? 1 : 0);
        EXPECT_FALSE(hasMenu);
        EXPECT_EQ(first, L"The drive letter has been used.");
    }
    std::wstring title;
    HICON icon = nullptr;
    WithDialog(
        window.Window(),
        [&](HWND box) {
            title = TextOf(box);
            // The About box begins with its icon control. The message returns the handle that
            // control shows, or null if it has no icon.
            icon = reinterpret_cast<HICON>(SendMessageW(GetWindow(box, GW_CHILD), STM_GETICON, 0, 0));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        },
        [&] {
            boxes.ShowAbout();
            return 0;
        });
    EXPECT_EQ(title, L"Varnel Lumora Utility");
    EXPECT_NE(icon, nullptr) << "the program icon";
}

// A key press as the system posts it: the first, or one repeated while the key is held.
constexpr LPARAM kFirstPress = 1;
// Bit 30 of a key message says that the key was already down before it, which marks a repeat; the
// low word is the repeat count, 1 in both constants.
constexpr LPARAM kRepeatedPress = 1 | (LPARAM{1} << 30);

// Handed over in a global for the same reason as the dialog action: the timer callback has no
// argument for it.
std::function<void()> later;

void CALLBACK RunLater(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    // The step is moved out before it runs, so it may itself call AfterPosted and store a new one
    // without overwriting the function being executed.
    auto step = std::move(later);
    step();
}

// Runs `step` once what is posted so far has been served: a timer comes
// only when no posted message waits.
void AfterPosted(std::function<void()> step)
{
    later = std::move(step);
    SetTimer(nullptr, 0, 1, RunLater);
}

TEST_F(Win32ViewTest, AHeldReturnOrEscActsOnceInTheWindowAndInItsBoxes)
{
    const Win32FrontEnd frontEnd(GetModuleHandleW(nullptr)); // its hook on the thread's modal loops
    Press(kRefreshButton);
    ASSERT_EQ(deviceList.count, 1);
    // The first press after the repeats decides how the window ends; a
    // repeat on the focused Exit button would run the Exit steps, a repeated
    // Esc there would end the window before them.
    const struct {
        int focus;
        WPARAM repeated;
        WPARAM first;
        bool exitSteps;
    } keys[] = {{kDeviceTable, VK_RETURN, VK_ESCAPE, false},
                {kExitButton, VK_RETURN, VK_ESCAPE, false},
                {kExitButton, VK_ESCAPE, VK_RETURN, true}};
    for (const auto& key : keys) {
        SCOPED_TRACE(std::to_string(key.focus) + " " + std::to_string(key.repeated));
        window.Reopen();
        window.Focus(key.focus);
        PostMessageW(Item(key.focus), WM_KEYDOWN, key.repeated, kRepeatedPress);
        PostMessageW(Item(key.focus), WM_KEYDOWN, key.first, kFirstPress);
        window.RunModal();
        EXPECT_TRUE(window.Ended());
        EXPECT_FALSE(window.Accepted());
        EXPECT_EQ(deviceList.count, key.exitSteps ? 0 : 1);
        MSG left; // what a wrong ending left queued is not the next case's
        while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    Win32DialogServices boxes(GetModuleHandleW(nullptr));
    boxes.SetOwner(window.Window());
    // The question's OK is the default: a repeated Return would choose it.
    const int answer = WithDialog(
        window.Window(),
        [](HWND box) {
            PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, kRepeatedPress);
            PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_ESCAPE, kFirstPress);
        },
        [&] { return boxes.RunDriveInUseDialog(); });
    EXPECT_EQ(answer, 0);

    bool openAfterRepeats = false;
    WithDialog(
        window.Window(),
        [&openAfterRepeats](HWND box) {
            for (WPARAM key : {VK_RETURN, VK_ESCAPE}) PostMessageW(box, WM_KEYDOWN, key, kRepeatedPress);
            AfterPosted([box, &openAfterRepeats] {
                openAfterRepeats = IsWindow(box) != FALSE;
                PostMessageW(box, WM_KEYDOWN, VK_RETURN, kFirstPress);
            });
        },
        [&] {
            boxes.ShowMessage("Successfully mapped drive.", "Confirm", MessageIcon::Information);
            return 0;
        });
    EXPECT_TRUE(openAfterRepeats);
}

// What the window shows and has asked: Enter must change none of it.
std::vector<std::wstring> WindowState(HWND window, const std::vector<int>& asked, size_t boxes)
{
    std::vector<std::wstring> seen;
    for (const int field : {kAddressField, kNetmaskField, kGatewayField}) {
        std::wstring parts;
        for (const HWND part : AddressPartWindows(GetDlgItem(window, field))) parts += TextOf(part) + L".";
        seen.push_back(parts);
    }
    for (const int table : {kDeviceTable, kVolumeTable}) {
        const HWND list = GetDlgItem(window, table);
        for (const UINT state : {LVNI_SELECTED, LVNI_FOCUSED}) {
            seen.push_back(std::to_wstring(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), state)));
        }
    }
    for (const int list : {kDriveLetterChoice, kDhcpChoice}) {
        seen.push_back(std::to_wstring(SendDlgItemMessageW(window, list, CB_GETCURSEL, 0, 0)));
    }
    seen.push_back(std::to_wstring(asked.size()) + L" asked, " + std::to_wstring(boxes) + L" boxes");
    return seen;
}

// Through the dialog manager, as typed: Return and the keypad's Enter (an
// extended key) in a field, a table or a list end nothing and change
// nothing, a half-typed address kept; on a push button Enter presses it.
// A question that could cost a device its address: No is the default, so
// Return answers No; only Yes chosen is Yes.
TEST_F(Win32ViewTest, AQuestionIsAnsweredNoUnlessYesIsChosen)
{
    Win32DialogServices boxes(GetModuleHandleW(nullptr));
    boxes.SetOwner(window.Window());
    struct Case {
        std::function<void(HWND)> answer;
        int expected;
    };
    const Case cases[] = {
        {[](HWND box) { PostMessageW(box, WM_KEYDOWN, VK_RETURN, kFirstPress); }, 0},
        {[](HWND box) { PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0); }, 1},
    };
    for (const Case& c : cases) {
        bool noIsDefault = false;
        const int answer = WithDialog(
            window.Window(),
            [&c, &noIsDefault](HWND box) {
                noIsDefault = (GetWindowLongPtrW(GetDlgItem(box, IDNO), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
                c.answer(box);
            },
            [&] { return boxes.AskYesNo("Give NAS-OFFICE this address anyway?", "Confirm"); });
        EXPECT_EQ(answer, c.expected);
        EXPECT_TRUE(noIsDefault);
    }
}

TEST_F(Win32ViewTest, EnterAwayFromAPushButtonDoesNothingOnOneItPressesIt)
{
    AddArchiveDevice();
    ShowWindow(window.Window(), SW_SHOW);
    Press(kRefreshButton);
    ClickDeviceRow(0);
    SelectRow(kVolumeTable, 0);
    const std::vector<HWND> address = AddressPartWindows(Item(kAddressField));
    ASSERT_EQ(address.size(), 4u);
    SendMessageW(Item(kAddressField), IPM_CLEARADDRESS, 0, 0);
    SetWindowTextW(address[0], L"10");
    SetWindowTextW(address[1], L"77");
    const auto state = [this] { return WindowState(window.Window(), QuestionsAsked(), dialogs.boxes.size()); };
    const std::vector<std::wstring> before = state();
    ASSERT_EQ(before[0], L"10.77...");

    const struct {
        const char* name;
        HWND focus;
    } focused[] = {{"address part 3", address[2]},
                   {"netmask part 1", AddressPartWindows(Item(kNetmaskField))[0]},
                   {"gateway part 4", AddressPartWindows(Item(kGatewayField))[3]},
                   {"device table", Item(kDeviceTable)},
                   {"volume table", Item(kVolumeTable)},
                   {"drive letters", Item(kDriveLetterChoice)},
                   {"DHCP", Item(kDhcpChoice)}};
    constexpr LPARAM kExtendedKey = LPARAM{1} << 24;
    for (const auto& control : focused) {
        for (const LPARAM keypad : {LPARAM{0}, kExtendedKey}) {
            SCOPED_TRACE(std::string(control.name) + (keypad != 0 ? ", keypad Enter" : ", Return"));
            window.Reopen();
            ShowWindow(window.Window(), SW_SHOW); // the run shows a hidden window, which moves the focus
            SetFocus(control.focus);
            ASSERT_EQ(GetFocus(), control.focus);
            PostMessageW(control.focus, WM_KEYDOWN, VK_RETURN, kFirstPress | keypad);
            PostMessageW(control.focus, WM_KEYUP, VK_RETURN, kFirstPress | keypad | LPARAM{3} << 30);
            bool openAfterEnter = false;
            std::vector<std::wstring> after;
            HWND focusAfter = nullptr;
            AfterPosted([&] {
                openAfterEnter = !window.Ended();
                after = state();
                focusAfter = GetFocus();
                PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, kFirstPress);
            });
            window.RunModal();
            EXPECT_TRUE(openAfterEnter);
            EXPECT_EQ(after, before);
            EXPECT_EQ(focusAfter, control.focus);
            EXPECT_TRUE(window.Ended()) << "Esc still ends the window";
            EXPECT_FALSE(window.Accepted());
            EXPECT_EQ(deviceList.count, 2) << "no Exit steps";
        }
    }

    window.Reopen();
    ShowWindow(window.Window(), SW_SHOW);
    window.Focus(kExitButton);
    PostMessageW(Item(kExitButton), WM_KEYDOWN, VK_RETURN, kFirstPress);
    window.RunModal();
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(deviceList.count, 0) << "the Exit steps";
}

TEST_F(Win32ViewTest, DialogsAnswerTheProgramsColoursAndLeaveEditsTheirOwn)
{
    const HDC dc = GetDC(window.Window());
    for (UINT message : {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
        // The lParam names the window being painted: for the dialog's own background that is the
        // dialog itself, for the other two a control in it.
        const HWND control = message == WM_CTLCOLORDLG ? window.Window() : Item(kAboutButton);
        // The answer to a colour message is a brush for the background, while the text colour is
        // set on the context passed in. Both are checked, the brush by reading back its colour.
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(window.Window(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        LOGBRUSH colour{};
        ASSERT_TRUE(GetObjectW(brush, sizeof colour, &colour));
        EXPECT_EQ(colour.lbColor, kDialogBackground);
        EXPECT_EQ(GetTextColor(dc), kDialogText);
        // Black is put back after each message, so the next one has to set the text colour itself
        // and cannot pass on what the last left behind.
        SetTextColor(dc, RGB(0, 0, 0));
    }
    // A disabled edit asks as a static text does, and keeps the system's look.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_DISABLED, 0, 0, 10, 10, window.Window(), nullptr,
                                      nullptr, nullptr);
    const auto editBrush = reinterpret_cast<HBRUSH>(
        SendMessageW(window.Window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    LOGBRUSH editColour{};
    GetObjectW(editBrush, sizeof editColour, &editColour);
    // The edit is asked about with the very message that gave the program's colours above, so the
    // answer has to depend on which control is asking.
    EXPECT_NE(editColour.lbColor, kDialogBackground);
    DestroyWindow(edit);
    ReleaseDC(window.Window(), dc);
}

} // namespace

namespace {

// Looks without taking: PM_NOREMOVE leaves the message in the queue, and giving the same number as
// both ends of the range lets only that message match.
bool Queued(HWND window, UINT message)
{
    MSG found;
    return PeekMessageW(&found, window, message, message, PM_NOREMOVE) != FALSE;
}

TEST_F(Win32ViewTest, AWaitRunsTheProgressTimerButLeavesInputAndCommandsQueued)
{
    window.ShowProgress("Asking NAS-OFFICE for its volumes", 200);
    const HWND table = Item(kDeviceTable);
    // One message of each sort that must wait: a mouse press on a control, a key, and a command
    // that would end the window if it were dispatched.
    PostMessageW(table, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
    PostMessageW(window.Window(), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(window.Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);

    Win32PaintingClock clock;
    clock.SleepMilliseconds(150);
    // The bar's position changes on timer messages, so a value above 0 shows that the wait did
    // dispatch some messages and was no plain sleep.
    EXPECT_GT(SendMessageW(Item(kProgressBar), PBM_GETPOS, 0, 0), 0) << "the bar moved while the clock waited";

    EXPECT_TRUE(Queued(table, WM_LBUTTONDOWN));
    EXPECT_TRUE(Queued(window.Window(), WM_KEYDOWN));
    EXPECT_TRUE(Queued(window.Window(), WM_COMMAND));
    // The queued Cancel has not been acted on, so the window cannot end underneath an exchange
    // that is still waiting.
    EXPECT_FALSE(window.Ended());
    window.EndProgress();
    MSG left;
    // What is left is taken out and never dispatched. The Cancel thus has no effect on this
    // window, and nothing stays in the thread's queue for the tests after it.
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace
