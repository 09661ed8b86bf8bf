/*
 * Checks how dialog template texts become controls, and what is derived from those controls. The
 * program's own templates are read from the source tree and parsed, while malformed templates,
 * lists and labels are written out in the tests. A parsed template's controls keep one order
 * throughout: it is the tab order, and NameControls returns its namings by the same index. The
 * last test needs no template and checks the conversion from dialog units to pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/accessible_names.h"
#include "app/dialog_template.h"
#include "app/dialog_units.h"

namespace {

// Reads the whole file into a string. LUMORA_SOURCE_DIR has to be defined by the build as a
// string. A file that cannot be opened gives an empty text here, not an error.
std::string Resource(const char* name)
{
    std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/resources/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DialogTemplateTest, TheMainWindowHasEveryControlInTabOrder)
{
    DialogTemplate dialog;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate(Resource("main_dialog.dlg"), dialog, error)) << error;
    EXPECT_EQ(dialog.id, 102);
    EXPECT_EQ(dialog.title, "Varnel Lumora Utility");
    EXPECT_EQ(dialog.width, 285);
    EXPECT_EQ(dialog.height, 262);
    EXPECT_EQ(dialog.fontFace, "Arial");
    EXPECT_EQ(dialog.fontPoints, 8);
    std::vector<int> ids;
    for (const ControlTemplate& c : dialog.controls) {
        // Controls with a negative id are left out of the comparison, so the expected list holds
        // just the numbered ones.
        if (c.id >= 0) ids.push_back(c.id);
    }
    // The template's controls in tab order, then the progress line of our own.
    EXPECT_EQ(ids, (std::vector<int>{1000, 1002, 1008, 1006, 1010, 1011, 1007, 1001, 1003, 1004, 1009, 1013, 1015, 1021,
                                     1030, 1031}));
    const ControlTemplate& table = dialog.controls.front();
    EXPECT_EQ(table.name, "deviceTable");
    EXPECT_EQ((std::vector<int>{table.x, table.y, table.width, table.height}), (std::vector<int>{8, 13, 216, 68}));

    DialogTemplate about;
    ASSERT_TRUE(ParseDialogTemplate(Resource("about_dialog.dlg"), about, error)) << error;
    EXPECT_EQ(about.id, 100);
    EXPECT_EQ(about.fontPoints, 9);
    EXPECT_EQ(about.controls.back().text, "OK");
}

// The cases in turn: a control before DIALOG, an unknown kind, three numbers instead of four, a
// quote left open, a text without any DIALOG, a stray word after the numbers, and three quoted
// texts after them. Lines count from 1.
TEST(DialogTemplateTest, MalformedTemplatesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"button 1 b \"x\" 1 2 3 4\n", "line 1"}, // no DIALOG before it
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nwidget 1 w \"x\" 1 2 3 4\n", "line 2"},
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nbutton 1 b \"x\" 1 2 3\n", "line 2"},
        {"DIALOG 1 \"t 10 10 8 Arial\n", "line 1"},
        {"# nothing\n", "no DIALOG line"},
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nbutton 1 b \"x\" 1 2 3 4 junk\n", "line 2"},
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nbutton 1 b \"x\" 1 2 3 4 \"a\" \"b\" \"c\"\n", "line 2"},
    };
    for (const auto& [text, where] : cases) {
        DialogTemplate dialog;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(text, dialog, error)) << text;
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }
}

// A list's items are its text parted at each bar, empty ones kept; a
// sorted list's by the bytes of the program's own texts.
TEST(DialogTemplateTest, AListsItemsArePartedAtEachBarAndASortedListsSorted)
{
    // One bar makes two items, so "|" gives two empty ones, but an empty text gives no item at
    // all. Sorting by bytes puts Z (0x5A) before a (0x61) and both before 0xC3. The literals with
    // \x9c are split because a hex escape would otherwise take the following "be" as more digits.
    const struct {
        const char* kind;
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"combo", "", {}},
        {"sorted", "", {}},
        {"combo", "one", {"one"}},
        {"combo", "Enable|Disable", {"Enable", "Disable"}},
        {"sorted", "Enable|Disable", {"Disable", "Enable"}},
        {"combo", "a||b", {"a", "", "b"}},
        {"combo", "a|", {"a", ""}},
        {"combo", "|", {"", ""}},
        {"sorted",
         "\xc3\x9c"
         "ber|Zeta|alpha",
         {"Zeta", "alpha",
          "\xc3\x9c"
          "ber"}},
    };
    for (const auto& c : cases) {
        ControlTemplate list;
        list.kind = c.kind;
        list.text = c.text;
        EXPECT_EQ(ListItems(list), c.items) << c.kind << " \"" << c.text << "\"";
    }
}

// Uses EXPECT because ASSERT needs a function returning void. After a failed parse the caller
// still gets the dialog, as far as it was filled.
DialogTemplate ProgramTemplate(const char* name)
{
    DialogTemplate dialog;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplate(Resource(name), dialog, error)) << name << ": " << error;
    return dialog;
}

// Every control that takes the focus has a name in every dialog of the
// program; these are the ones a label or the template gives.
TEST(AccessibleNamesTest, EveryControlIsNamedByItsLabelOrTheTemplate)
{
    struct Expected {
        const char* control;
        const char* name;
        const char* label; // the text of the label tied to it, or ""
        const char* description;
    };
    const std::pair<const char*, std::vector<Expected>> dialogs[] = {
        {"main_dialog.dlg",
         {{"deviceTable", "Network Storage Device", "", ""},
          {"refreshButton", "Refresh", "", ""},
          {"configButton", "Configuration", "", "Opens the device's web interface in the browser"},
          {"addressField", "IP address", "I P :", ""},
          {"netmaskField", "Netmask", "Netmask :", ""},
          {"gatewayField", "Gateway", "Gateway :", ""},
          {"volumeTable", "Drive Mapping volumes", "", ""},
          {"driveLetterChoice", "Available Drive Letters", "Available Drive Letters :", ""},
          {"dhcpChoice", "Receive DHCP", "Receive DHCP :", ""},
          {"progressBar", "Progress", "", ""}}},
        {"login_dialog.dlg",
         {{"userNameEdit", "User name", "User name :", ""},
          {"passwordEdit", "Password", "Password :", ""},
          {"okButton", "OK", "", ""}}},
        {"drive_in_use_dialog.dlg", {{"cancelButton", "Cancel", "", ""}}},
        {"about_dialog.dlg", {{"okButton", "OK", "", ""}}},
    };
    for (const auto& [file, expected] : dialogs) {
        const DialogTemplate dialog = ProgramTemplate(file);
        const std::vector<ControlNaming> namings = NameControls(dialog);
        // The loops below use one index for both vectors, so the sizes must agree before either is
        // read.
        ASSERT_EQ(namings.size(), dialog.controls.size());
        for (size_t i = 0; i < namings.size(); ++i) {
            const ControlTemplate& control = dialog.controls[i];
            // Labels, groups and icons may stay unnamed; a control of another kind, the progress
            // bar included, must have a name.
            const bool takesFocus = !IsLabelKind(control.kind) && control.kind != "group" && control.kind != "icon";
            if (takesFocus) {
                EXPECT_FALSE(namings[i].name.empty()) << file << " " << control.name;
            }
        }
        for (const Expected& e : expected) {
            // Looks the control up by its template name. If it is absent, i ends at the size and
            // the assertion stops the test before the indexing.
            size_t i = 0;
            while (i < dialog.controls.size() && dialog.controls[i].name != e.control) ++i;
            ASSERT_LT(i, dialog.controls.size()) << e.control;
            EXPECT_EQ(namings[i].name, e.name) << e.control;
            EXPECT_EQ(namings[i].description, e.description) << e.control;
            // A negative index means that no label is tied to the control, so it must be tested
            // before it is used.
            const int label = namings[i].labelIndex;
            EXPECT_EQ(label < 0 ? std::string() : dialog.controls[label].text, e.label) << e.control;
        }
    }
    // Parts are counted from 0 in the call and from 1 in the spoken name.
    EXPECT_EQ(AddressPartName("IP address", 0), "IP address, part 1 of 4");
    EXPECT_EQ(AddressPartName("Gateway", 3), "Gateway, part 4 of 4");
}

// A label's closing colon is not said, the full-width one of Japanese
// labels neither; a label of a colon alone names nothing.
TEST(AccessibleNamesTest, ALabelIsSaidWithoutItsColon)
{
    struct Case {
        const char* label;
        const char* name; // of the field after it
        int labelIndex;
    };
    // Colons and blanks are removed from the end until none is left, so "Passwort" loses both its
    // colons. If nothing remains, the field gets no name and the label index is -1, not 0.
    const Case cases[] = {
        {"Netmask :", "Netmask", 0},
        {"\u30b5\u30d6\u30cd\u30c3\u30c8\u30de\u30b9\u30af\uff1a", "\u30b5\u30d6\u30cd\u30c3\u30c8\u30de\u30b9\u30af",
         0},
        {"Passwort\uff1a :", "Passwort", 0},
        {"\uff1a", "", -1},
        {" : ", "", -1},
    };
    for (const Case& c : cases) {
        DialogTemplate dialog;
        ControlTemplate label;
        label.kind = "label";
        label.text = c.label;
        ControlTemplate field;
        field.kind = "ipfield";
        field.id = 1006;
        dialog.controls = {label, field};
        const std::vector<ControlNaming> namings = NameControls(dialog);
        EXPECT_EQ(namings[1].name, c.name) << c.label;
        EXPECT_EQ(namings[1].labelIndex, c.labelIndex) << c.label;
    }
}

TEST(DialogUnitsTest, ConvertAsTheClassicFrameworkDoes)
{
    // 52 letters 312 px wide: 12 per pair, (12 + 1) / 2 = 6 px average.
    const DialogBaseUnits base = BaseUnitsFromMetrics(312, 13);
    // A horizontal unit is a quarter of base.x and a vertical one an eighth of base.y, rounded to
    // the nearest pixel: 285 x 6 / 4 = 427.5 and 262 x 13 / 8 = 425.75.
    EXPECT_EQ(base.x, 6);
    EXPECT_EQ(base.y, 13);
    EXPECT_EQ(DialogUnitsToPixelsX(285, base), 428); // 427.5 rounds up
    EXPECT_EQ(DialogUnitsToPixelsY(262, base), 426); // 425.75
    EXPECT_EQ(DialogUnitsToPixelsX(1, base), 2);     // 1.5
    EXPECT_EQ(DialogUnitsToPixelsY(3, base), 5);     // 4.875
    EXPECT_EQ(DialogUnitsToPixelsX(0, base), 0);
}

} // namespace
