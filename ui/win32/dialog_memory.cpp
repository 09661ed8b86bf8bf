#include "ui/win32/dialog_memory.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/translations.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/dialog_texts.h"

namespace {

// Writes the 16-bit words of an extended template, aligning where the
// format asks for it.
class TemplateWriter {
public:
    explicit TemplateWriter(std::vector<WORD>& words) : words_(words) {}
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value)
    {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const std::wstring& text)
    {
        for (wchar_t c : text) Word(static_cast<WORD>(c));
        Word(0);
    }
    void Ordinal(WORD value)
    {
        Word(0xFFFF);
        Word(value);
    }
    void AlignToDword()
    {
        if (words_.size() % 2 != 0) Word(0);
    }

private:
    std::vector<WORD>& words_;
};

constexpr DWORD kTabStop = WS_TABSTOP;
constexpr DWORD kTableStyle = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | kTabStop;
constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL | kTabStop;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | kTabStop;

// The kind in the template, its class and its styles (beside WS_CHILD and
// WS_VISIBLE, which every control has).
struct KindEntry {
    const char* kind;
    ControlKindStyle style;
};
const KindEntry kKinds[] = {
    {"table", {WC_LISTVIEWW, kTableStyle}},
    {"button", {L"BUTTON", BS_PUSHBUTTON | kTabStop}},
    {"default", {L"BUTTON", BS_DEFPUSHBUTTON | kTabStop}},
    {"ipfield", {WC_IPADDRESSW, kTabStop}},
    {"combo", {L"COMBOBOX", kListStyle}},
    // The window sorts its items by the program's texts, not their translations.
    {"sorted", {L"COMBOBOX", kListStyle}},
    {"group", {L"BUTTON", BS_GROUPBOX}},
    // Labels are one line each, as in the Qt edition: a text a little wider
    // than its box loses its end, not the words after its first line.
    {"label", {L"STATIC", SS_LEFTNOWORDWRAP}},
    {"plain", {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX}},
    {"icon", {L"STATIC", SS_ICON}},
    {"edit", {L"EDIT", kEditStyle}},
    {"password", {L"EDIT", kEditStyle | ES_PASSWORD}},
    {"progress", {PROGRESS_CLASSW, 0}},
};

bool WriteControl(TemplateWriter& out, const ControlTemplate& control)
{
    ControlKindStyle kind{};
    std::wstring text;
    if (!StyleOfKind(control.kind, kind)) return false;
    // A list's items are added once it exists; its template text is not a title.
    const bool list = std::wcscmp(kind.className, L"COMBOBOX") == 0;
    if (!list && !Utf8ToWide(control.text.c_str(), text)) return false;
    out.AlignToDword();
    out.Dword(0); // help id
    out.Dword(0); // extended style
    out.Dword(WS_CHILD | WS_VISIBLE | kind.style);
    out.Word(static_cast<WORD>(control.x));
    out.Word(static_cast<WORD>(control.y));
    out.Word(static_cast<WORD>(control.width));
    out.Word(static_cast<WORD>(control.height));
    out.Dword(static_cast<DWORD>(control.id)); // -1 stays 0xFFFF..., the id of controls nothing names
    out.Text(kind.className);
    if (control.kind == "icon") {
        out.Ordinal(kProgramIconId);
    } else {
        out.Text(text);
    }
    out.Word(0); // no creation data
    return true;
}

} // namespace

bool StyleOfKind(const std::string& kind, ControlKindStyle& kindStyle)
{
    for (const KindEntry& entry : kKinds) {
        if (kind == entry.kind) {
            kindStyle = entry.style;
            return true;
        }
    }
    return false;
}

bool BuildDialogMemory(const DialogTemplate& dialog, DWORD style, DWORD exStyle, std::vector<DWORD>& memory)
{
    std::vector<WORD> words;
    TemplateWriter out(words);
    std::wstring title;
    std::wstring face;
    if (!Utf8ToWide(dialog.title.c_str(), title) || !Utf8ToWide(dialog.fontFace.c_str(), face)) return false;
    out.Word(1);      // version
    out.Word(0xFFFF); // extended template
    out.Dword(0);     // help id
    out.Dword(exStyle);
    out.Dword(style | DS_SETFONT);
    out.Word(static_cast<WORD>(dialog.controls.size()));
    out.Word(0); // x
    out.Word(0); // y
    out.Word(static_cast<WORD>(dialog.width));
    out.Word(static_cast<WORD>(dialog.height));
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(title);
    out.Word(static_cast<WORD>(dialog.fontPoints));
    out.Word(FW_NORMAL);
    out.Word(MAKEWORD(FALSE, DEFAULT_CHARSET)); // italic, character set
    out.Text(face);
    for (const ControlTemplate& control : dialog.controls) {
        if (!WriteControl(out, control)) return false;
    }
    out.AlignToDword();
    memory.assign(words.size() / 2, 0);
    std::memcpy(memory.data(), words.data(), words.size() * sizeof(WORD));
    return true;
}

DialogTemplate ProgramDialogTemplate(const char* name)
{
    DialogTemplate dialog;
    std::string error;
    const char* text = DialogTemplateText(name);
    if (text == nullptr || !ParseDialogTemplate(text, dialog, error)) {
        // The templates are built into the program: this is a build fault.
        std::fprintf(stderr, "dialog template %s: %s\n", name, text == nullptr ? "missing" : error.c_str());
        std::abort();
    }
    TranslateTemplate(dialog);
    return dialog;
}
