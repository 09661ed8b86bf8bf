#include "ui/win32/win32_main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/table_columns.h"
#include "app/table_menu.h"
#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "ui/main_dialog.h"
#include "ui/main_window_routes.h"
#include "ui/win32/address_paste.h"
#include "ui/win32/clipboard_text.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/dialog_memory.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/focus_ring.h"

namespace {

constexpr UINT kAboutCommand = 16;
constexpr int kAboutEntryString = 101;
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressStepMilliseconds = 40;
constexpr int kProgressRange = 1000;
constexpr UINT_PTR kTableSubclass = 1;
constexpr WPARAM kControlC = 0x03;
// Posted on a density change: comes after the dialog manager's own update.
constexpr UINT kVolumeFontAgain = WM_APP + 1;
// Caption, system menu, minimise box, fixed frame; made hidden.
constexpr DWORD kMainStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_CENTER;

// The controls the handlers use, and the class each must be.
struct BoundControl {
    int id;
    const wchar_t* className;
};
const BoundControl kBound[] = {
    {kDeviceTable, WC_LISTVIEWW},    {kVolumeTable, WC_LISTVIEWW},   {kRefreshButton, L"Button"},
    {kConnectButton, L"Button"},     {kDisconnectButton, L"Button"}, {kAddressField, WC_IPADDRESSW},
    {kApplyButton, L"Button"},       {kConfigButton, L"Button"},     {kExitButton, L"Button"},
    {kNetmaskField, WC_IPADDRESSW},  {kGatewayField, WC_IPADDRESSW}, {kDriveLetterChoice, L"ComboBox"},
    {kDhcpChoice, L"ComboBox"},      {kAboutButton, L"Button"},      {kProgressText, L"Static"},
    {kProgressBar, PROGRESS_CLASSW},
};

constexpr int kVolumeFontHeight = 12; // pixels at 96 dpi

// A menu item's key, shown after a tab as the system's menus show them.
std::wstring ShortcutText(TableCommand command)
{
    return command == TableCommand::kCopy ? L"\tCtrl+C" : L"";
}

void InsertColumns(HWND table, const std::vector<ColumnLook>& columns, int dpi)
{
    int index = 0;
    for (const ColumnLook& column : columns) {
        LVCOLUMNW info{};
        info.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
        info.fmt = LVCFMT_LEFT;
        info.cx = ScaleForDpi(column.width, dpi);
        std::wstring title = WideText(Translate(column.title));
        info.pszText = title.data();
        SendMessageW(table, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&info));
    }
}

void ScaleColumns(HWND table, const std::vector<ColumnLook>& columns, int dpi)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        SendMessageW(table, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(ScaleForDpi(columns[i].width, dpi), 0));
    }
}

int ColumnCount(HWND table)
{
    const auto header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
    return static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

INT_PTR CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto* host = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return host != nullptr ? host->HandleMessage(window, message, wParam, lParam) : FALSE;
}

bool ControlIsDown()
{
    return GetKeyState(VK_CONTROL) < 0;
}

// Tabbed into, a list may have a focused row that is not selected, the one
// a screen reader has read: the first Down or Space selects that row rather
// than the next.
bool SelectFocusedRow(HWND table, UINT message, WPARAM key)
{
    if (message != WM_KEYDOWN || (key != VK_DOWN && key != VK_SPACE)) return false;
    if (ControlIsDown() || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0) return false;
    const auto focused = SendMessageW(table, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
    if (focused < 0) return false;
    const auto row = static_cast<WPARAM>(focused);
    if ((SendMessageW(table, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED) != 0) return false;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(table, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(table, LVM_ENSUREVISIBLE, row, FALSE);
    return true;
}

LRESULT TableKey(HWND table, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (SelectFocusedRow(table, message, wParam)) return 0;
    return DefSubclassProc(table, message, wParam, lParam);
}

// Opened from the keyboard, the menu opens under the row it acts on, or at
// the table's corner when it has none.
POINT KeyboardMenuPlace(HWND table, int row)
{
    POINT where{0, 0};
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (row >= 0) {
        SendMessageW(table, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        if (SendMessageW(table, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)) != 0) {
            where = {bounds.left, bounds.bottom};
        }
    }
    ClientToScreen(table, &where);
    return where;
}

// The row at `where` (client co-ordinates), or kNoRow: the header and the
// space below the last row have none.
int RowAt(HWND table, POINT where)
{
    LVHITTESTINFO hit{};
    hit.pt = where;
    const auto row = static_cast<int>(SendMessageW(table, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return row >= 0 && (hit.flags & LVHT_ONITEM) != 0 ? row : kNoRow;
}

// The menu of the row under the pointer, at `onScreen`; over no row none.
void ShowMenuUnderPointer(Win32MainWindow& window, HWND table, POINT onScreen)
{
    POINT inTable = onScreen;
    ScreenToClient(table, &inTable);
    const int row = RowAt(table, inTable);
    if (row != kNoRow) window.ShowTableMenu(table, onScreen, row);
}

// Both tables: Ctrl+C and the context menu ask for a copy. The right
// button selects nothing, for a selected device is asked for its volumes:
// its menu is for the row under the pointer, and over no row there is none.
// The keyboard's is for the selected row, or else the focused one. The
// device table's other keys may move its selection.
LRESULT CALLBACK TableProc(HWND table, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR host)
{
    auto& window = *reinterpret_cast<Win32MainWindow*>(host);
    const int id = GetDlgCtrlID(table);
    switch (message) {
    case WM_NCDESTROY: RemoveWindowSubclass(table, TableProc, kTableSubclass); break;
    case WM_KEYDOWN:
        if (wParam == 'C' && ControlIsDown()) {
            window.AskForCopy(id, RowToCopy(window, id));
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == kControlC) return 0; // the key above; no type-ahead of it
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return 0;
    case WM_RBUTTONUP: {
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(table, &where);
        ShowMenuUnderPointer(window, table, where);
        return 0;
    }
    case WM_CONTEXTMENU: {
        // From the keyboard (the Menu key, Shift+F10) the place is -1, -1;
        // otherwise it is the pointer's, on screen.
        POINT where{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (where.x == -1 && where.y == -1) {
            const int row = RowToCopy(window, id);
            window.ShowTableMenu(table, KeyboardMenuPlace(table, row), row);
            return 0;
        }
        ShowMenuUnderPointer(window, table, where);
        return 0;
    }
    default: break;
    }
    // The keys that move the list's selection: the arrows, Home and End, the
    // page keys and Space come as key presses, type-ahead as characters.
    if (id == kDeviceTable && (message == WM_KEYDOWN || message == WM_CHAR)) {
        return window.HandleDeviceTableKey(table, message, wParam, lParam);
    }
    if (message == WM_KEYDOWN) return TableKey(table, message, wParam, lParam);
    return DefSubclassProc(table, message, wParam, lParam);
}

// Messages whose answer is the dialog procedure's own return value.
bool AnswersDirectly(UINT message)
{
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

} // namespace

Win32MainWindow::Win32MainWindow(HINSTANCE instance, DialogDpiChangeFunction dpiChange)
    : instance_(instance),
      template_(ProgramDialogTemplate("main_dialog")),
      dpiChange_(dpiChange),
      nativeDialogs_(instance),
      dialogs_(&nativeDialogs_)
{
    std::vector<DWORD> memory;
    if (!BuildDialogMemory(template_, kMainStyle, WS_EX_APPWINDOW, memory)) {
        std::fprintf(stderr, "main window template cannot be built\n");
        std::abort();
    }
    const HWND made = CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(memory.data()), nullptr,
                                                 MainWindowProc, reinterpret_cast<LPARAM>(this));
    if (made == nullptr) {
        std::fprintf(stderr, "main window cannot be created (error %lu)\n", GetLastError());
        std::abort();
    }
}

Win32MainWindow::~Win32MainWindow()
{
    while (busyDepth_ > 0) SetBusy(false);
    spokenNames_.Clear();
    if (window_ != nullptr) DestroyWindow(window_);
    if (volumeFont_ != nullptr) DeleteObject(volumeFont_);
}

// The template's controls exist (made by the dialog manager), the bound
// ones of the right class; the rest of the window's initialisation.
void Win32MainWindow::Start(HWND window)
{
    window_ = window;
    nativeDialogs_.SetOwner(window);
    CheckControls();
    FillListsFromTemplate();
    AddSystemMenuEntry();
    icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(kProgramIconId));
    if (icon_ != nullptr) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    }
    SetUpTables();
    for (const int field : {kAddressField, kNetmaskField, kGatewayField}) TakeWholeAddressPastes(Control(field));
    TakeDialogColours(window);
    ShowWindow(Control(kProgressText), SW_HIDE);
    ShowWindow(Control(kProgressBar), SW_HIDE);
    SendMessageW(Control(kProgressBar), PBM_SETRANGE32, 0, kProgressRange);
    spokenNames_.Give(window, template_);
    liveLine_.Mark(Control(kProgressText));
    TrackFocusRing(window);
}

void Win32MainWindow::CheckControls() const
{
    for (const BoundControl& bound : kBound) {
        wchar_t name[64] = {};
        const HWND control = GetDlgItem(window_, bound.id);
        // The template is built into the program: a missing control is a build fault.
        if (control == nullptr || GetClassNameW(control, name, 64) == 0 || lstrcmpiW(name, bound.className) != 0) {
            std::fprintf(stderr, "main window template has no control %d of the right kind\n", bound.id);
            std::abort();
        }
    }
}

// The items a list has from the template ("Disable|Enable"), the program's
// own texts shown in the user's language; a sorted list sorts them itself.
void Win32MainWindow::FillListsFromTemplate()
{
    for (const ControlTemplate& control : template_.controls) {
        if (control.kind != "combo" && control.kind != "sorted") continue;
        const std::vector<std::string> items = ListItems(control);
        std::vector<std::string> shown;
        shown.reserve(items.size());
        for (const std::string& item : items) shown.emplace_back(Translate(item.c_str()));
        AddItems(control.id, items, shown);
    }
}

void Win32MainWindow::AddSystemMenuEntry()
{
    const HMENU menu = GetSystemMenu(window_, FALSE);
    wchar_t text[128] = {};
    if (menu == nullptr || LoadStringW(instance_, kAboutEntryString, text, 128) <= 0) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutCommand, WideText(Translate(Utf8Text(text).c_str())).c_str());
}

void Win32MainWindow::SetUpTables()
{
    const HWND devices = Control(kDeviceTable);
    const HWND volumes = Control(kVolumeTable);
    const int dpi = WindowDpi(window_);
    // The selected row stays in sight while the user works in the boxes it fills.
    for (const HWND table : {devices, volumes}) {
        SetWindowLongPtrW(table, GWL_STYLE, GetWindowLongPtrW(table, GWL_STYLE) | LVS_SHOWSELALWAYS);
    }
    SendMessageW(devices, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    InsertColumns(devices, ColumnsOf(kDeviceTable), dpi);
    SetWindowSubclass(devices, TableProc, kTableSubclass, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(volumes, TableProc, kTableSubclass, reinterpret_cast<DWORD_PTR>(this));
    const DWORD volumeStyle = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP;
    SendMessageW(volumes, LVM_SETEXTENDEDLISTVIEWSTYLE, volumeStyle, volumeStyle);
    SetVolumeFont(dpi);
    volumeFontKept_ = KeepOwnFontOnDpiChange(volumes, dpiChange_);
    InsertColumns(volumes, ColumnsOf(kVolumeTable), dpi);
}

// The volume table has a font of its own, in a face every Windows has (the
// dialog font's) and of normal weight: a missing face falls back to a near
// one, and a thin one's strokes come out grey at 12 pixels.
void Win32MainWindow::SetVolumeFont(int dpi)
{
    const HDC dc = GetDC(window_);
    const int charset = dc != nullptr ? GetTextCharset(dc) : DEFAULT_CHARSET;
    if (dc != nullptr) ReleaseDC(window_, dc);
    const HFONT font = CreateFontW(ScaleForDpi(kVolumeFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   static_cast<DWORD>(charset), 0, 0, 0, 0, L"Arial");
    if (font == nullptr) return;
    SendMessageW(Control(kVolumeTable), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (volumeFont_ != nullptr) DeleteObject(volumeFont_);
    volumeFont_ = font;
}

// Moved to a monitor of another density: the dialog manager scales the
// window, its controls and the dialog font; the sizes of our own follow.
void Win32MainWindow::OnDpiChanged(int dpi)
{
    ScaleColumns(Control(kDeviceTable), ColumnsOf(kDeviceTable), dpi);
    ScaleColumns(Control(kVolumeTable), ColumnsOf(kVolumeTable), dpi);
    SetVolumeFont(dpi);
    if (!volumeFontKept_) PostMessageW(window_, kVolumeFontAgain, 0, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

// After the dialog manager has given every control the dialog font.
void Win32MainWindow::SetVolumeFontAgain()
{
    if (volumeFont_ != nullptr) {
        SendMessageW(Control(kVolumeTable), WM_SETFONT, reinterpret_cast<WPARAM>(volumeFont_), TRUE);
    }
}

// --- the modal run ----------------------------------------------------------

void Win32MainWindow::Show()
{
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    SetForegroundWindow(window_);
}

void Win32MainWindow::RunModal()
{
    if (IsWindowVisible(window_) == FALSE) Show();
    MSG message;
    while (!ended_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam)); // for whoever runs the loop outside
            break;
        }
        if (got < 0) break;
        if (!IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    ShowWindow(window_, SW_HIDE);
}

void Win32MainWindow::EndWindow(bool accepted)
{
    ended_ = true;
    accepted_ = accepted;
    PostMessageW(window_, WM_NULL, 0, 0); // the run looks again
}

// --- the window's events ----------------------------------------------------

INT_PTR Win32MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR colour = 0;
    if (AnswerColourMessage(message, wParam, lParam, colour)) return colour;
    LRESULT result = 0;
    bool handled = true;
    switch (message) {
    case WM_INITDIALOG: Start(window); return TRUE;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); break;
    case WM_NOTIFY: handled = OnNotify(*reinterpret_cast<NMHDR*>(lParam), result); break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != kAboutCommand) return FALSE;
        if (dialog_ != nullptr) dialog_->ShowAbout();
        break;
    case WM_CLOSE:
        // While an exchange runs the window paints but takes no orders, and a
        // close would pull the endpoints from under it.
        if (busyDepth_ == 0) {
            if (dialog_ != nullptr) dialog_->Close();
            EndWindow(false);
        }
        break;
    case WM_SETCURSOR:
        if (busyDepth_ == 0) return FALSE;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        result = TRUE;
        break;
    case WM_TIMER:
        if (wParam != kProgressTimer) return FALSE;
        StepProgress();
        break;
    case WM_PAINT: handled = PaintMinimised() || PaintWithFocusRing(); break;
    case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(icon_);
    case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam)); return FALSE; // the dialog manager's own scaling follows
    case kVolumeFontAgain: SetVolumeFontAgain(); break;
    default: return FALSE;
    }
    if (!handled) return FALSE;
    if (!AnswersDirectly(message)) SetWindowLongPtrW(window_, DWLP_MSGRESULT, result);
    return TRUE;
}

void Win32MainWindow::OnCommand(int id, int code)
{
    // Enter on a push button comes as that button's click. Elsewhere it is
    // IDOK, which ends nothing: the window has no OK button, and ending it
    // from a field lost a half-typed address. Esc is IDCANCEL: the window
    // ends without the Exit or close steps.
    if (id == IDOK) return;
    if (id == IDCANCEL) {
        EndWindow(false);
        return;
    }
    // A button tells of its clicks; a drop-down list of the user's choices
    // only, for a choice from code sends no notice.
    if (code == BN_CLICKED) {
        Route(id, ControlEvent::Clicked);
    } else if (code == CBN_SELCHANGE) {
        Route(id, ControlEvent::Chosen);
    }
}

void Win32MainWindow::Route(int control, ControlEvent event, int index)
{
    if (dialog_ != nullptr) RouteControlEvent(*dialog_, control, event, index);
}

bool Win32MainWindow::OnNotify(const NMHDR& header, LRESULT& result)
{
    result = 0;
    // The list sends one click notice per click of the left button, when the
    // button comes up over it; the right button sends another notice.
    if (header.idFrom == static_cast<UINT_PTR>(kDeviceTable) && header.code == NM_CLICK) {
        Route(kDeviceTable, ControlEvent::Clicked);
        return true;
    }
    // The program sorts the rows itself, as both editions do.
    if (header.idFrom == static_cast<UINT_PTR>(kDeviceTable) && header.code == LVN_COLUMNCLICK) {
        Route(kDeviceTable, ControlEvent::TitleClicked, reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
        return true;
    }
    if (header.idFrom == static_cast<UINT_PTR>(kDeviceTable) && header.code == LVN_ITEMCHANGED) {
        OnDeviceTableChange(reinterpret_cast<const NMLISTVIEW&>(header));
        return true;
    }
    if ((header.idFrom == static_cast<UINT_PTR>(kDeviceTable) ||
         header.idFrom == static_cast<UINT_PTR>(kVolumeTable)) &&
        header.code == NM_CUSTOMDRAW) {
        result = DrawTableSelection(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        return true;
    }
    if (header.idFrom == static_cast<UINT_PTR>(kVolumeTable) && header.code == LVN_GETINFOTIPW) {
        AnswerTip(const_cast<NMHDR&>(header));
        return true;
    }
    return false;
}

// A change of a row's selection or focus tells of the user's choice only
// while a key is being handled: the program's own changes (rows filled or
// deleted, a row selected from code) and the mouse's tell nothing; the click
// has its own notice.
void Win32MainWindow::OnDeviceTableChange(const NMLISTVIEW& change)
{
    const UINT chosen = LVIS_SELECTED | LVIS_FOCUSED;
    if (inDeviceTableKey_ && (change.uChanged & LVIF_STATE) != 0 &&
        ((change.uNewState ^ change.uOldState) & chosen) != 0) {
        movedByKey_ = true;
    }
}

// A row reached by a key is chosen as a click chooses it, once per key and
// after the list has moved, so that the highlighted device is the one the
// boxes show and the buttons act on.
LRESULT Win32MainWindow::HandleDeviceTableKey(HWND table, UINT message, WPARAM wParam, LPARAM lParam)
{
    movedByKey_ = false;
    inDeviceTableKey_ = true;
    const LRESULT result = TableKey(table, message, wParam, lParam);
    inDeviceTableKey_ = false;
    if (movedByKey_) Route(kDeviceTable, ControlEvent::Clicked);
    return result;
}

void Win32MainWindow::AskForCopy(int table, int row)
{
    Route(table, ControlEvent::Copied, row);
}

void Win32MainWindow::ShowTableMenu(HWND table, POINT where, int row)
{
    const HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return;
    const int id = GetDlgCtrlID(table);
    for (const TableMenuItem& item : TableMenuItems(row)) {
        const std::wstring text = WideText(Translate(item.title)) + ShortcutText(item.command);
        AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), static_cast<UINT>(item.command),
                    text.c_str());
    }
    const BOOL chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, where.x, where.y, 0, window_, nullptr);
    DestroyMenu(menu);
    if (chosen == static_cast<BOOL>(TableCommand::kCopy)) AskForCopy(id, row);
}

void Win32MainWindow::CopyText(const std::string& text)
{
    WriteClipboardText(window_, WideText(text));
}

// The tip of the cell under the mouse, in place of the list's own.
void Win32MainWindow::AnswerTip(NMHDR& header)
{
    auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
    LVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(header.hwndFrom, &hit.pt);
    SendMessageW(header.hwndFrom, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int column = hit.iItem == tip.iItem ? hit.iSubItem : tip.iSubItem;
    const auto found = tips_.find({kVolumeTable, tip.iItem, column});
    if (found != tips_.end() && tip.pszText != nullptr && tip.cchTextMax > 0) {
        lstrcpynW(tip.pszText, found->second.c_str(), tip.cchTextMax);
    }
}

// The window's own painting: the ring round the focused control.
bool Win32MainWindow::PaintWithFocusRing()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    PaintFocusRing(window_, dc);
    EndPaint(window_, &paint);
    return true;
}

// Minimised, the window is its icon, drawn in the middle.
bool Win32MainWindow::PaintMinimised()
{
    if (!IsIconic(window_) || icon_ == nullptr) return false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    SendMessageW(window_, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window_, &client);
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, icon_);
    EndPaint(window_, &paint);
    return true;
}

// --- the view ---------------------------------------------------------------

HWND Win32MainWindow::Control(int id) const
{
    const HWND control = GetDlgItem(window_, id);
    if (control == nullptr) {
        std::fprintf(stderr, "the main window has no control %d\n", id);
        std::abort();
    }
    return control;
}

void Win32MainWindow::DeleteAllRows(int table)
{
    SendMessageW(Control(table), LVM_DELETEALLITEMS, 0, 0);
    for (auto tip = tips_.begin(); tip != tips_.end();) {
        tip = std::get<0>(tip->first) == table ? tips_.erase(tip) : std::next(tip);
    }
}

void Win32MainWindow::AppendRow(int table, const std::vector<std::string>& cells)
{
    const HWND list = Control(table);
    const int columns = std::min(static_cast<int>(cells.size()), ColumnCount(list));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = RowCount(table);
    std::wstring text = cells.empty() ? std::wstring() : WideText(cells[0]);
    item.pszText = &text[0];
    const auto row = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) return;
    for (int column = 1; column < columns; ++column) {
        std::wstring cell = WideText(cells[static_cast<size_t>(column)]);
        LVITEMW sub{};
        sub.iSubItem = column;
        sub.pszText = &cell[0];
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
}

int Win32MainWindow::RowCount(int table) const
{
    return static_cast<int>(SendMessageW(Control(table), LVM_GETITEMCOUNT, 0, 0));
}

std::string Win32MainWindow::CellText(int table, int row, int column) const
{
    // The list copies at most the buffer's size; a text that fills it may be longer.
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::wstring text(size, L'\0');
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = &text[0];
        item.cchTextMax = static_cast<int>(size);
        const auto length = static_cast<size_t>(
            SendMessageW(Control(table), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
        if (length + 1 < size) return Utf8Text(std::wstring(text.c_str(), std::min(length, size)));
    }
    return {};
}

int Win32MainWindow::SelectedRow(int table) const
{
    return static_cast<int>(SendMessageW(Control(table), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int Win32MainWindow::CurrentRow(int table) const
{
    return static_cast<int>(SendMessageW(Control(table), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void Win32MainWindow::SelectRow(int table, int row)
{
    const HWND list = Control(table);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (row < 0 || row >= RowCount(table)) {
        state.stateMask = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        return;
    }
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_SETSELECTIONMARK, 0, row);
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// The arrow of the sorted column's title, which a screen reader reads as
// the header item's sort state; the other titles without one.
void Win32MainWindow::ShowSortOrder(int table, SortOrder order)
{
    const auto header = reinterpret_cast<HWND>(SendMessageW(Control(table), LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < count; ++column) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == order.column) item.fmt |= order.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    }
}

void Win32MainWindow::SetCellTip(int table, int row, int column, const std::string& tip)
{
    if (row < 0 || row >= RowCount(table)) return;
    if (tip.empty()) {
        tips_.erase({table, row, column});
    } else {
        tips_[{table, row, column}] = WideText(tip);
    }
}

std::string Win32MainWindow::CellTip(int table, int row, int column) const
{
    const auto found = tips_.find({table, row, column});
    return found != tips_.end() ? Utf8Text(found->second) : std::string();
}

void Win32MainWindow::SetAddress(int field, uint32_t address)
{
    SendMessageW(Control(field), IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}

void Win32MainWindow::BlankAddress(int field)
{
    SendMessageW(Control(field), IPM_CLEARADDRESS, 0, 0);
}

bool Win32MainWindow::IsAddressBlank(int field) const
{
    return SendMessageW(Control(field), IPM_ISBLANK, 0, 0) != 0;
}

void Win32MainWindow::AddressParts(int field, int (&parts)[4]) const
{
    DWORD address = 0;
    SendMessageW(Control(field), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    parts[0] = FIRST_IPADDRESS(address);
    parts[1] = SECOND_IPADDRESS(address);
    parts[2] = THIRD_IPADDRESS(address);
    parts[3] = FOURTH_IPADDRESS(address);
}

void Win32MainWindow::FocusAddressPart(int field, int part)
{
    Focus(field);
    SendMessageW(Control(field), IPM_SETFOCUS, static_cast<WPARAM>(part), 0);
}

// Each item shown as `shown` has it; its own text kept for ItemText.
void Win32MainWindow::AddItems(int list, const std::vector<std::string>& items, const std::vector<std::string>& shown)
{
    const HWND choice = Control(list);
    for (const std::string& text : shown) {
        SendMessageW(choice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideText(text).c_str()));
    }
    std::vector<std::string>& keys = itemKeys_[list];
    keys.insert(keys.end(), items.begin(), items.end());
}

void Win32MainWindow::SetItems(int list, const std::vector<std::string>& items)
{
    const HWND choice = Control(list);
    SendMessageW(choice, CB_RESETCONTENT, 0, 0);
    itemKeys_[list].clear();
    // Letters and share paths: shown as they are, never looked up.
    AddItems(list, items, items);
    SendMessageW(choice, CB_SETCURSEL, static_cast<WPARAM>(kNoItem), 0);
}

int Win32MainWindow::ItemCount(int list) const
{
    return static_cast<int>(SendMessageW(Control(list), CB_GETCOUNT, 0, 0));
}

std::string Win32MainWindow::ItemText(int list, int index) const
{
    const auto keys = itemKeys_.find(list);
    if (keys != itemKeys_.end() && index >= 0 && static_cast<size_t>(index) < keys->second.size()) {
        return keys->second[static_cast<size_t>(index)];
    }
    const HWND choice = Control(list);
    const auto length = SendMessageW(choice, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(choice, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    return Utf8Text(text.c_str());
}

int Win32MainWindow::ChosenItem(int list) const
{
    return static_cast<int>(SendMessageW(Control(list), CB_GETCURSEL, 0, 0));
}

void Win32MainWindow::ChooseItem(int list, int index)
{
    SendMessageW(Control(list), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// A disabled control keeps the focus it had, and the keyboard is then dead
// until a click: a control disabled with the focus, as Refresh is while its
// own search runs, sends it on to the next control first, and gets it back
// when enabled again unless the program has put it elsewhere meanwhile.
void Win32MainWindow::SetEnabled(int control, bool enabled)
{
    const HWND window = Control(control);
    if (!enabled && GetFocus() == window) {
        SendMessageW(window_, WM_NEXTDLGCTL, 0, FALSE);
        parkedFocus_ = {control, GetFocus()};
    }
    EnableWindow(window, enabled ? TRUE : FALSE);
    if (enabled && parkedFocus_.control == control) {
        if (GetFocus() == parkedFocus_.heldBy) Focus(control);
        parkedFocus_ = {};
    }
}

bool Win32MainWindow::IsEnabled(int control) const
{
    return IsWindowEnabled(Control(control)) != FALSE;
}

void Win32MainWindow::Focus(int control)
{
    parkedFocus_ = {};
    // Through the dialog, so that it knows which button is the default.
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(control)), TRUE);
}

void Win32MainWindow::SetBusy(bool busy)
{
    if (busy) {
        ++busyDepth_;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
}

void Win32MainWindow::SetLine(const std::string& text)
{
    HWND line = Control(kProgressText);
    const bool heard = IsWindowVisible(line) != FALSE && spoken_ == text;
    SetWindowTextW(line, WideText(text).c_str());
    ShowWindow(line, SW_SHOW);
    if (heard) return;
    spoken_ = text;
    liveLine_.Changed();
}

void Win32MainWindow::ShowProgress(const std::string& text, int64_t expectedMilliseconds)
{
    SendMessageW(Control(kProgressBar), PBM_SETPOS, 0, 0);
    progressExpected_ = std::max<int64_t>(1, expectedMilliseconds);
    progressStarted_ = GetTickCount64();
    SetLine(text);
    ShowWindow(Control(kProgressBar), SW_SHOW);
    SetTimer(window_, kProgressTimer, kProgressStepMilliseconds, nullptr);
}

void Win32MainWindow::StepProgress()
{
    const auto elapsed = static_cast<int64_t>(GetTickCount64() - progressStarted_);
    const int64_t position = std::min<int64_t>(kProgressRange, elapsed * kProgressRange / progressExpected_);
    SendMessageW(Control(kProgressBar), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void Win32MainWindow::EndProgress()
{
    KillTimer(window_, kProgressTimer);
    ShowWindow(Control(kProgressText), SW_HIDE);
    ShowWindow(Control(kProgressBar), SW_HIDE);
}

void Win32MainWindow::ShowNotice(const std::string& text)
{
    KillTimer(window_, kProgressTimer);
    ShowWindow(Control(kProgressBar), SW_HIDE);
    SetLine(text);
}

// Windows has no announcement of its own for a dialog: the line, a live
// region, says it, and keeps it in sight as a notice.
void Win32MainWindow::Announce(const std::string& text)
{
    spoken_.clear();
    ShowNotice(text);
}
