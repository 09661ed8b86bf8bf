#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/main_view.h"
#include "app/table_columns.h"

namespace {

// Each table's columns as the window lays them out, left to right: the
// title and its width in pixels at 96 dpi. Both front-ends make their
// columns from these, so a width here is the width on screen.
TEST(TableColumnsTest, EachTableHasItsTitlesAndWidthsInOrder)
{
    using Columns = std::vector<std::pair<std::string, int>>;
    const struct {
        int table;
        Columns columns;
    } cases[] = {
        {kDeviceTable, {{"Name", 94}, {"IP", 81}, {"Netmask", 81}, {"Gateway", 81}}},
        {kVolumeTable, {{"Volume Name", 120}, {"Location", 100}}},
        {kProgressBar, {}}, // no table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Columns columns;
        for (const ColumnLook& look : ColumnsOf(c.table)) columns.emplace_back(look.title, look.width);
        EXPECT_EQ(columns, c.columns);
    }
}

} // namespace
