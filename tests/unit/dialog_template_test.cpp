#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/dialog_template.h"
#include "app/dialog_units.h"

namespace {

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

TEST(DialogTemplateTest, MalformedTemplatesNameTheirLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"button 1 b \"x\" 1 2 3 4\n", "line 1"}, // no DIALOG before it
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nwidget 1 w \"x\" 1 2 3 4\n", "line 2"},
        {"DIALOG 1 \"t\" 10 10 8 \"Arial\"\nbutton 1 b \"x\" 1 2 3\n", "line 2"},
        {"DIALOG 1 \"t 10 10 8 Arial\n", "line 1"},
        {"# nothing\n", "no DIALOG line"},
    };
    for (const auto& [text, where] : cases) {
        DialogTemplate dialog;
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(text, dialog, error)) << text;
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }
}

TEST(DialogUnitsTest, ConvertAsTheClassicFrameworkDoes)
{
    // 52 letters 312 px wide: 12 per pair, (12 + 1) / 2 = 6 px average.
    const DialogBaseUnits base = BaseUnitsFromMetrics(312, 13);
    EXPECT_EQ(base.x, 6);
    EXPECT_EQ(base.y, 13);
    EXPECT_EQ(DialogUnitsToPixelsX(285, base), 428); // 427.5 rounds up
    EXPECT_EQ(DialogUnitsToPixelsY(262, base), 426); // 425.75
    EXPECT_EQ(DialogUnitsToPixelsX(1, base), 2);     // 1.5
    EXPECT_EQ(DialogUnitsToPixelsY(3, base), 5);     // 4.875
    EXPECT_EQ(DialogUnitsToPixelsX(0, base), 0);
}

} // namespace
