#include "ui/win32/win32_dialogs.h"

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/win32/dialog_look.h"
#include "ui/win32/dialog_memory.h"

namespace {

constexpr int kUserNameEdit = 1016;
constexpr int kPasswordEdit = 1017;
constexpr int kLoginCharacters = kLoginTextSize - 1;
constexpr DWORD kFramedBox = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER;

// What a template dialog does beyond closing: its start, and what OK reads.
class ModalBehaviour {
public:
    virtual ~ModalBehaviour() = default;
    virtual void Start(HWND) {}
    virtual void Accept(HWND) {}
};

INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    INT_PTR colour = 0;
    if (AnswerColourMessage(message, wParam, lParam, colour)) return colour;
    auto* behaviour = reinterpret_cast<ModalBehaviour*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        TakeDialogColours(dialog);
        reinterpret_cast<ModalBehaviour*>(lParam)->Start(dialog);
        return FALSE; // the behaviour put the focus
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (LOWORD(wParam) == IDOK && behaviour != nullptr) behaviour->Accept(dialog);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// IDOK or IDCANCEL (a close from the title bar is Cancel); -1 when the
// dialog could not be made.
INT_PTR RunTemplateDialog(HINSTANCE instance, HWND owner, const char* name, DWORD style, ModalBehaviour& behaviour)
{
    std::vector<DWORD> memory;
    if (!BuildDialogMemory(ProgramDialogTemplate(name), style, 0, memory)) return -1;
    return DialogBoxIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(memory.data()), owner, ModalProc,
                                   reinterpret_cast<LPARAM>(&behaviour));
}

void FocusControl(HWND dialog, int id)
{
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

// The typed text, cut to the field without splitting a character.
void ReadTyped(HWND dialog, int id, char (&field)[kLoginTextSize])
{
    wchar_t typed[kLoginCharacters + 1] = {};
    GetDlgItemTextW(dialog, id, typed, kLoginCharacters + 1);
    if (!WideToUtf8Cut(typed, field, sizeof field)) field[0] = '\0';
}

class LoginBehaviour final : public ModalBehaviour {
public:
    LoginBehaviour(const LoginRequest& request, LoginAnswer& answer) : request_(request), answer_(answer) {}
    void Start(HWND dialog) override
    {
        for (int id : {kUserNameEdit, kPasswordEdit}) {
            SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, kLoginCharacters, 0);
        }
        std::wstring userName;
        Utf8ToWide(request_.userName != nullptr ? request_.userName : "", userName);
        SetDlgItemTextW(dialog, kUserNameEdit, userName.c_str());
        EnableWindow(GetDlgItem(dialog, kUserNameEdit), request_.userNameEnabled ? TRUE : FALSE);
        FocusControl(dialog, request_.userNameEnabled ? kUserNameEdit : kPasswordEdit);
    }
    void Accept(HWND dialog) override
    {
        ReadTyped(dialog, kUserNameEdit, answer_.userName);
        ReadTyped(dialog, kPasswordEdit, answer_.password);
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
    case MessageIcon::Stop:
        return MB_ICONSTOP;
    case MessageIcon::Exclamation:
        return MB_ICONEXCLAMATION;
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    }
    return 0;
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
    std::wstring wideText;
    std::wstring wideCaption;
    Utf8ToWide(text, wideText);
    Utf8ToWide(caption, wideCaption);
    MessageBoxLook look;
    MessageBoxW(owner_, wideText.c_str(), wideCaption.c_str(), MB_OK | IconStyle(icon));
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
    return RunTemplateDialog(instance_, owner_, "drive_in_use_dialog", DriveInUseDialogStyle(), behaviour) == IDOK
               ? 1
               : 0;
}
