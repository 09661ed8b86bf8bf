#include "app/accessible_names.h"

#include "platform/translations.h"

namespace {

constexpr const char* kFullWidthColon = "\uFF1A"; // Japanese labels end with it

// "Netmask :" is said as "Netmask".
std::string WithoutColon(const std::string& text)
{
    size_t end = text.size();
    const size_t wide = std::char_traits<char>::length(kFullWidthColon);
    for (;;) {
        if (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ':')) {
            --end;
        } else if (end >= wide && text.compare(end - wide, wide, kFullWidthColon) == 0) {
            end -= wide;
        } else {
            break;
        }
    }
    return text.substr(0, end);
}

// The controls with no text of their own to be named by: a label before
// one names it. A button says its own text.
bool TakesLabelKind(const std::string& kind)
{
    for (const char* taking : {"table", "ipfield", "combo", "sorted", "edit", "password", "progress"}) {
        if (kind == taking) return true;
    }
    return false;
}

} // namespace

bool IsLabelKind(const std::string& kind)
{
    return kind == "label" || kind == "plain";
}

std::vector<ControlNaming> NameControls(const DialogTemplate& dialog)
{
    const std::vector<ControlTemplate>& controls = dialog.controls;
    std::vector<ControlNaming> namings(controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& control = controls[i];
        ControlNaming& naming = namings[i];
        naming.description = control.description;
        const bool labelled = TakesLabelKind(control.kind) && i > 0 && IsLabelKind(controls[i - 1].kind) &&
                              !WithoutColon(controls[i - 1].text).empty();
        if (labelled) naming.labelIndex = static_cast<int>(i - 1);
        if (!control.spokenName.empty()) {
            naming.name = control.spokenName;
        } else if (labelled) {
            naming.name = WithoutColon(controls[i - 1].text);
        } else if (control.kind != "combo" && control.kind != "sorted") {
            // A list's template text is its items, not a name.
            naming.name = control.text;
        }
    }
    return namings;
}

std::string AddressPartName(const std::string& fieldName, int part)
{
    // Translators: spoken, not shown: {1} is the address field's name ("IP
    // address"), {2} the number of the part, 1 to 4, of the IPv4 address.
    return TranslateFilled("{1}, part {2} of 4", {fieldName, std::to_string(part + 1)});
}
