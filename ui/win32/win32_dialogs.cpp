#include "ui/win32/win32_dialogs.h"

#include <cwchar>
#include <string>
#include <vector>

#include "platform/secret_memory.h"
#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/dialog_memory.h"
#include "ui/win32/focus_ring.h"
#include "ui/win32/legible_disabled_edit.h"
#include "ui/win32/spoken_names.h"

namespace {

constexpr int kUserNameEdit = 1016;
constexpr int kPasswordEdit = 1017;
constexpr int kLoginBytes = kLoginTextSize - 1;
constexpr int kLoginCharacters = kLoginBytes;
constexpr DWORD kFramedBox = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;

// What a template dialog does beyond closing: its start, and what OK reads.
class ModalBehaviour {
public:
    virtual ~ModalBehaviour() = default;
    virtual void Start(HWND) {}
    virtual void Accept(HWND) {}
    // What a screen reader says the dialog is for, beside its title.
    virtual std::string Description() const { return {}; }
    // A notice from control `id` (WM_COMMAND's notification `code`).
    virtual void Notice(HWND, int /*id*/, int /*code*/) {}
};

// One modal run of a template dialog: what it does, and what a screen
// reader is told of its controls for as long as they exist.
struct ModalRun {
    ModalBehaviour& behaviour;
    const DialogTemplate& dialogTemplate;
    SpokenNames spokenNames;
};

INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR colour = 0;
    if (AnswerColourMessage(message, wParam, lParam, colour)) return colour;
    auto* run = reinterpret_cast<ModalRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        run = reinterpret_cast<ModalRun*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        TakeDialogColours(dialog);
        run->spokenNames.Give(dialog, run->dialogTemplate, run->behaviour.Description());
        TrackFocusRing(dialog);
        run->behaviour.Start(dialog);
        return FALSE; // the behaviour put the focus
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (LOWORD(wParam) == IDOK && run != nullptr) run->behaviour.Accept(dialog);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        if (run != nullptr) run->behaviour.Notice(dialog, LOWORD(wParam), HIWORD(wParam));
        return FALSE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(dialog, &paint);
        PaintFocusRing(dialog, dc);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_DESTROY:
        if (run != nullptr) run->spokenNames.Clear();
        return FALSE;
    default: return FALSE;
    }
}

// IDOK or IDCANCEL (a close from the title bar is Cancel); -1 when the
// dialog could not be made.
INT_PTR RunTemplateDialog(HINSTANCE instance, HWND owner, const char* name, DWORD style, ModalBehaviour& behaviour)
{
    const DialogTemplate dialogTemplate = ProgramDialogTemplate(name);
    std::vector<DWORD> memory;
    if (!BuildDialogMemory(dialogTemplate, style, 0, memory)) return -1;
    ModalRun run{behaviour, dialogTemplate, {}};
    return DialogBoxIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(memory.data()), owner, ModalProc,
                                   reinterpret_cast<LPARAM>(&run));
}

void FocusControl(HWND dialog, int id)
{
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// The bytes `text` takes in UTF-8, the form the device gets.
int Utf8Bytes(const wchar_t* text, int units)
{
    return units > 0 ? WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
}

// Takes out what was just typed or pasted, the characters before the caret,
// until the text fits the field's bytes: the edit shows what will be sent.
void KeepWithinField(HWND edit)
{
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    int units = GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    if (Utf8Bytes(text.data(), units) > kLoginBytes) {
        DWORD caret = 0;
        SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        // Text set from outside leaves the caret at the start: the end goes.
        int at = caret > 0 && static_cast<int>(caret) <= units ? static_cast<int>(caret) : units;
        while (at > 0 && Utf8Bytes(text.data(), units) > kLoginBytes) {
            const int width = at > 1 && IS_LOW_SURROGATE(text[at - 1]) && IS_HIGH_SURROGATE(text[at - 2]) ? 2 : 1;
            std::wmemmove(&text[at - width], &text[at], static_cast<size_t>(units) - static_cast<size_t>(at) + 1);
            at -= width;
            units -= width;
        }
        SetWindowTextW(edit, text.data());
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
        MessageBeep(MB_OK);
    }
    WipeSecret(text.data(), text.size() * sizeof(wchar_t));
}

// The typed text in UTF-8. The edit keeps within the field, so it always
// fits; should it not, nothing is sent rather than a part.
void ReadTyped(HWND dialog, int id, char (&field)[kLoginTextSize])
{
    wchar_t typed[kLoginCharacters + 1] = {};
    const auto units = static_cast<int>(GetDlgItemTextW(dialog, id, typed, kLoginCharacters + 1));
    const int bytes =
        units > 0 ? WideCharToMultiByte(CP_UTF8, 0, typed, units, field, kLoginBytes, nullptr, nullptr) : 0;
    field[bytes > 0 ? bytes : 0] = '\0';
    WipeSecret(typed, sizeof typed);
}

class LoginBehaviour final : public ModalBehaviour {
public:
    LoginBehaviour(const LoginRequest& request, LoginAnswer& answer) : request_(request), answer_(answer) {}
    void Start(HWND dialog) override
    {
        // A character takes one UTF-16 unit or more, and as many UTF-8 bytes
        // or more: the units are limited here, the bytes on each change.
        for (int id : {kUserNameEdit, kPasswordEdit}) {
            SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kLoginCharacters, 0);
        }
        std::wstring userName;
        Utf8ToWide(request_.userName != nullptr ? request_.userName : "", userName);
        SetDlgItemTextW(dialog, kUserNameEdit, userName.c_str());
        EnableWindow(GetDlgItem(dialog, kUserNameEdit), request_.userNameEnabled ? TRUE : FALSE);
        DrawLegiblyWhenDisabled(GetDlgItem(dialog, kUserNameEdit));
        FocusControl(dialog, request_.userNameEnabled ? kUserNameEdit : kPasswordEdit);
    }
    void Accept(HWND dialog) override
    {
        ReadTyped(dialog, kUserNameEdit, answer_.userName);
        ReadTyped(dialog, kPasswordEdit, answer_.password);
        // The edit's own copy of the password, before the dialog goes.
        SetDlgItemTextW(dialog, kPasswordEdit, L"");
    }
    std::string Description() const override { return request_.purpose != nullptr ? request_.purpose : ""; }
    void Notice(HWND dialog, int id, int code) override
    {
        if (code == EN_CHANGE && (id == kUserNameEdit || id == kPasswordEdit)) KeepWithinField(GetDlgItem(dialog, id));
    }

private:
    const LoginRequest& request_;
    LoginAnswer& answer_;
};

class FocusOnOk final : public ModalBehaviour {
public:
    void Start(HWND dialog) override { FocusControl(dialog, IDOK); }
};

UINT IconStyle(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Stop: return MB_ICONSTOP;
    case MessageIcon::Exclamation: return MB_ICONEXCLAMATION;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    }
    return 0;
}

// The program's text and caption, translated, in the system's box.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    std::wstring wideText;
    std::wstring wideCaption;
    Utf8ToWide(TranslateLines(text).c_str(), wideText);
    Utf8ToWide(Translate(caption), wideCaption);
    MessageBoxLook look;
    return MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), style);
}

} // namespace

DWORD AboutDialogStyle()
{
    return kFramedBox | WS_SYSMENU;
}

DWORD LoginDialogStyle()
{
    return kFramedBox | WS_SYSMENU;
}

DWORD DriveInUseDialogStyle()
{
    return kFramedBox;
}

void Win32DialogServices::ShowMessage(const char* text, const char* caption, MessageIcon icon)
{
    ShowMessageBox(owner_, text, caption, MB_OK | IconStyle(icon));
}

int Win32DialogServices::AskYesNo(const char* text, const char* caption)
{
    return ShowMessageBox(owner_, text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES ? 1 : 0;
}

void Win32DialogServices::ShowAbout()
{
    FocusOnOk behaviour;
    RunTemplateDialog(instance_, owner_, "about_dialog", AboutDialogStyle(), behaviour);
}

int Win32DialogServices::RunLoginDialog(const LoginRequest& request, LoginAnswer& answer)
{
    LoginBehaviour behaviour(request, answer);
    return RunTemplateDialog(instance_, owner_, "login_dialog", LoginDialogStyle(), behaviour) == IDOK ? 1 : 0;
}

int Win32DialogServices::RunDriveInUseDialog()
{
    FocusOnOk behaviour;
    return RunTemplateDialog(instance_, owner_, "drive_in_use_dialog", DriveInUseDialogStyle(), behaviour) == IDOK ? 1
                                                                                                                   : 0;
}
