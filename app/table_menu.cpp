#include "app/table_menu.h"

#include "app/main_view.h"
#include "platform/translations.h"

std::vector<TableMenuItem> TableMenuItems(int row)
{
    // Translators: the tables' context menu item that copies the row.
    return {{TableCommand::kCopy, CatalogText("Copy"), row != kNoRow}};
}
