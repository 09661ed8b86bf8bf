#pragma once

// The application: opens the endpoints, runs the main window modally, and
// lets the process end when it ends. Returns the process's exit status.
class LumoraApp {
public:
    int Run(int argc, char** argv);
};
