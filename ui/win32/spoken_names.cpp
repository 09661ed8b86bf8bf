/*
 * Turns a template's namings into annotations, each a window, a kind and a text, and sets them
 * through the system's annotation service. SpokenAnnotations builds the list; Give sends it and
 * remembers the entries the service accepted; Clear takes those back and releases the service.
 * Give needs COM initialised on its thread and the dialog's controls already created. Clear has to
 * run while those windows still exist and before COM is shut down.
 */
#include "ui/win32/spoken_names.h"

#include <initguid.h>

#include <algorithm>

#include "app/accessible_names.h"
#include "platform/win32/wide_text.h"

namespace {

// The annotation service's identifiers, defined here: the MinGW-w64
// libraries lack the class, and the rest come only with libuuid, which
// defines IID_IAccessible a second time beside liboleacc.
DEFINE_GUID(kAccPropServicesClass, 0xb5f8350b, 0x0548, 0x48b1, 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7);
DEFINE_GUID(kAccPropServicesInterface, 0x6e26e776, 0x04f0, 0x495d, 0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69);
DEFINE_GUID(kNameProperty, 0x608d3df8, 0x8128, 0x4aa7, 0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91);
DEFINE_GUID(kDescriptionProperty, 0x4d48dfe4, 0xbd3f, 0x491f, 0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20, 0xc5, 0x88);

BOOL CALLBACK CollectEdit(HWND child, LPARAM data)
{
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    // Compared without regard to case, as the system treats class names; a longer name is cut to
    // 15 characters and cannot match.
    if (lstrcmpiW(name, L"Edit") == 0) reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
    return TRUE;
}

LONG LeftOf(HWND window)
{
    RECT box{};
    GetWindowRect(window, &box);
    return box.left;
}

} // namespace

std::vector<HWND> AddressPartWindows(HWND field)
{
    std::vector<HWND> parts;
    EnumChildWindows(field, CollectEdit, reinterpret_cast<LPARAM>(&parts));
    // Enumeration order need not be reading order, and a part's index decides its spoken name, so
    // the parts are sorted by screen position.
    std::sort(parts.begin(), parts.end(), [](HWND a, HWND b) { return LeftOf(a) < LeftOf(b); });
    return parts;
}

std::vector<SpokenAnnotation> SpokenAnnotations(HWND dialog, const DialogTemplate& dialogTemplate,
                                                const std::string& dialogDescription)
{
    std::vector<SpokenAnnotation> annotations;
    if (!dialogDescription.empty()) annotations.push_back({dialog, true, WideText(dialogDescription)});
    const std::vector<ControlNaming> namings = NameControls(dialogTemplate);
    for (size_t i = 0; i < namings.size(); ++i) {
        // One index serves both lists: this relies on namings having the order of the template's
        // controls, and no more entries than it.
        const ControlTemplate& control = dialogTemplate.controls[i];
        const HWND window = control.id >= 0 ? GetDlgItem(dialog, control.id) : nullptr;
        if (window == nullptr || IsLabelKind(control.kind)) continue;
        const ControlNaming& naming = namings[i];
        // A button says its own text.
        if (!naming.name.empty() && naming.name != control.text) {
            annotations.push_back({window, false, WideText(naming.name)});
        }
        if (!naming.description.empty()) annotations.push_back({window, true, WideText(naming.description)});
        if (control.kind != "ipfield") continue;
        const std::vector<HWND> parts = AddressPartWindows(window);
        for (size_t part = 0; part < parts.size(); ++part) {
            annotations.push_back({parts[part], false, WideText(AddressPartName(naming.name, static_cast<int>(part)))});
        }
    }
    return annotations;
}

SpokenNames::~SpokenNames()
{
    Clear();
}

bool SpokenNames::Give(HWND dialog, const DialogTemplate& dialogTemplate, const std::string& dialogDescription)
{
    // A second Give starts over; otherwise the pointer to the first service would be overwritten
    // without its Release.
    Clear();
    if (FAILED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                reinterpret_cast<void**>(&services_)))) {
        services_ = nullptr;
        return false;
    }
    bool all = true;
    for (const SpokenAnnotation& annotation : SpokenAnnotations(dialog, dialogTemplate, dialogDescription)) {
        const MSAAPROPID property = annotation.description ? kDescriptionProperty : kNameProperty;
        if (SUCCEEDED(services_->SetHwndPropStr(annotation.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                property, annotation.text.c_str()))) {
            given_.push_back(annotation);
        } else {
            // One refusal does not stop the rest: the accepted annotations stay in force, although
            // the result is false.
            all = false;
        }
    }
    return all;
}

void SpokenNames::Clear()
{
    // Null means nothing is held, so a repeated call, such as the destructor's after an earlier
    // Clear, does nothing.
    if (services_ == nullptr) return;
    const MSAAPROPID properties[] = {kNameProperty, kDescriptionProperty};
    for (const SpokenAnnotation& annotation : given_) {
        services_->ClearHwndProps(annotation.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 2);
    }
    given_.clear();
    services_->Release();
    services_ = nullptr;
}
