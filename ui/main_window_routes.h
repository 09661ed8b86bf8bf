#pragma once

class MainDialog;

// What the user did to a control of the main window: clicked a button or a
// table, chose an item of a drop-down list (a choice made from code is
// none), asked a table for a copy of a row (Ctrl+C, or Copy in its context
// menu), or clicked a table's column title.
enum class ControlEvent { Clicked, Chosen, Copied, TitleClicked };

// The main window's routing, one table for both front-ends: the handler
// that an act on a control runs. `index` is the table's row a copy is for,
// or the column whose title was clicked; -1 for the other acts.
struct ControlRoute {
    int control;
    ControlEvent event;
    void (*handler)(MainDialog& window, int index);
};

// Runs the handler that `event` on `control` is routed to; false when it
// is routed to none.
bool RouteControlEvent(MainDialog& window, int control, ControlEvent event, int index = -1);
