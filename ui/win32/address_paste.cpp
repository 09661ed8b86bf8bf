#include "ui/win32/address_paste.h"

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/pasted_address.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/clipboard_text.h"
#include "ui/win32/spoken_names.h"

namespace {

constexpr UINT_PTR kWholeAddressSubclass = 1;
constexpr WPARAM kControlV = 0x16;

void FillField(HWND part, uint32_t address)
{
    const HWND field = GetParent(part);
    SendMessageW(field, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
    const std::vector<HWND> parts = AddressPartWindows(field);
    if (parts.size() != 4) return;
    SetFocus(parts[3]);
    const auto end = static_cast<WPARAM>(GetWindowTextLengthW(parts[3]));
    SendMessageW(parts[3], EM_SETSEL, end, static_cast<LPARAM>(end));
}

bool OnlyDigits(const std::wstring& text)
{
    return text.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// True when the paste is dealt with here: a whole address fills the field,
// and a text with anything but digits is refused, for the edit would take
// it as it stands, past the part's filter of typed keys. Digits go into the
// part as ever.
bool TakePaste(HWND part)
{
    const std::wstring text = ReadClipboardText(part);
    uint32_t address = 0;
    if (ReadPastedAddress(Utf8Text(text), address)) {
        FillField(part, address);
        return true;
    }
    return !OnlyDigits(text);
}

// Ctrl+V comes as its character, which an edit makes a paste; the menu and
// Shift+Insert send the paste itself.
LRESULT CALLBACK AddressPartProc(HWND part, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_NCDESTROY) RemoveWindowSubclass(part, AddressPartProc, kWholeAddressSubclass);
    if (message == WM_CHAR && wParam == kControlV) {
        SendMessageW(part, WM_PASTE, 0, 0);
        return 0;
    }
    if (message == WM_PASTE && TakePaste(part)) return 0;
    return DefSubclassProc(part, message, wParam, lParam);
}

} // namespace

void TakeWholeAddressPastes(HWND field)
{
    for (const HWND part : AddressPartWindows(field)) {
        SetWindowSubclass(part, AddressPartProc, kWholeAddressSubclass, 0);
    }
}
