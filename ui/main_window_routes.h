#pragma once

class MainDialog;

// What the user did to a control of the main window: clicked a button or a
// table, chose an item of a drop-down list (a choice made from code is
// none), or asked a table for a copy (Ctrl+C, or Copy in its context menu).
enum class ControlEvent { Clicked, Chosen, Copied };

// The main window's routing, one table for both front-ends: the handler
// that an act on a control runs.
struct ControlRoute {
    int control;
    ControlEvent event;
    void (*handler)(MainDialog& window);
};

// Runs the handler that `event` on `control` is routed to; false when it
// is routed to none.
bool RouteControlEvent(MainDialog& window, int control, ControlEvent event);
