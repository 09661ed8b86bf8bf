#include "app/table_menu.h"

#include "app/main_view.h"
#include "platform/translations.h"

std::vector<TableMenuItem> TableMenuItems(int row)
{
    return {{TableCommand::kCopy, CatalogText("Copy"), row != kNoRow}};
}
