#pragma once

#include <vector>

// The context menu of either table, for both front-ends: its items, in
// order, and which of them can be chosen.

enum class TableCommand : int { kCopy = 1 };

struct TableMenuItem {
    TableCommand command;
    const char* title; // untranslated
    bool enabled;
};

// The menu opened on `row`, kNoRow when it is on none (the keyboard's, in
// a table with no selected or focused row): Copy is greyed exactly then.
std::vector<TableMenuItem> TableMenuItems(int row);
