#include <gtest/gtest.h>

#include <string>

#include "app/main_view.h"
#include "app/table_menu.h"

namespace {

// Both tables' menu offers Copy, greyed exactly when it was opened on no
// row: the first row is a row like any other.
TEST(TableMenuTest, CopyIsGreyedExactlyWhenTheMenuIsOnNoRow)
{
    const struct {
        int row;
        bool enabled;
    } cases[] = {{0, true}, {1, true}, {41, true}, {kNoRow, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::vector<TableMenuItem> items = TableMenuItems(c.row);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].command, TableCommand::kCopy);
        EXPECT_EQ(std::string(items[0].title), "Copy");
        EXPECT_EQ(items[0].enabled, c.enabled);
    }
}

} // namespace
