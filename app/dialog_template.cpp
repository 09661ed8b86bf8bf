#include "app/dialog_template.h"

#include <algorithm>
#include <sstream>

#include "platform/translations.h"

namespace {

// A control line whose kind is not listed here is refused, so a new kind must be added here first.
const char* const kKinds[] = {"table", "button", "default", "ipfield", "combo",    "sorted",  "group",
                              "label", "plain",  "icon",    "edit",    "password", "progress"};

bool KnownKind(const std::string& kind)
{
    for (const char* known : kKinds) {
        if (kind == known) return true;
    }
    return false;
}

// A double-quoted text; no escapes are needed by our templates.
bool ReadQuoted(std::istringstream& in, std::string& text)
{
    in >> std::ws;
    // At the end of the line get() returns EOF, which fails this test too. A pair of quotes with
    // nothing between them reads as an empty text and succeeds.
    if (in.get() != '"') return false;
    return static_cast<bool>(std::getline(in, text, '"'));
}

bool ReadDialogLine(std::istringstream& in, DialogTemplate& dialog)
{
    in >> dialog.id;
    // A bad id needs no test of its own: it leaves the stream failed, and ReadQuoted then returns
    // false.
    return ReadQuoted(in, dialog.title) && (in >> dialog.width >> dialog.height >> dialog.fontPoints) &&
           ReadQuoted(in, dialog.fontFace);
}

bool ReadControlLine(const std::string& kind, std::istringstream& in, ControlTemplate& control)
{
    control.kind = kind;
    if (!KnownKind(kind) || !(in >> control.id >> control.name)) return false;
    if (control.name == "-") control.name.clear();
    if (!ReadQuoted(in, control.text) || !(in >> control.x >> control.y >> control.width >> control.height)) {
        return false;
    }
    // Then, optionally, the spoken name and the description.
    for (std::string* spoken : {&control.spokenName, &control.description}) {
        // Tests eof() and not the stream's success, because reading the height may already have
        // reached the end of the line. A description without a spoken name needs "" in the name's
        // place.
        if ((in >> std::ws).eof()) return true;
        if (!ReadQuoted(in, *spoken)) return false;
    }
    // Anything after the description makes the line malformed.
    return (in >> std::ws).eof();
}

} // namespace

bool ParseDialogTemplate(const std::string& text, DialogTemplate& dialog, std::string& error)
{
    std::istringstream lines(text);
    bool haveDialog = false;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank and '#' lines are skipped, so the number in the error matches the
        // template's text.
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        // The control is appended before its line is read, so after a failure the dialog holds a
        // partly filled last control.
        const bool read =
            word == "DIALOG" ? ReadDialogLine(in, dialog) : ReadControlLine(word, in, dialog.controls.emplace_back());
        if (!read || (word != "DIALOG" && !haveDialog)) {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        haveDialog = haveDialog || word == "DIALOG";
    }
    if (!haveDialog) error = "no DIALOG line";
    return haveDialog;
}

std::vector<std::string> ListItems(const ControlTemplate& control)
{
    std::vector<std::string> items;
    const std::string& text = control.text;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t bar = std::min(text.find('|', start), text.size());
        items.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (control.kind == "sorted") std::sort(items.begin(), items.end());
    return items;
}

void TranslateTemplate(DialogTemplate& dialog)
{
    dialog.title = Translate(dialog.title.c_str());
    for (ControlTemplate& control : dialog.controls) {
        if (control.kind != "combo" && control.kind != "sorted") control.text = Translate(control.text.c_str());
        control.spokenName = TranslateAs(kSpokenNameContext, control.spokenName.c_str());
        control.description = Translate(control.description.c_str());
    }
}
