#pragma once

// The process's console, where a few answers are traced for whoever runs the
// program from a terminal. Without a console the lines are dropped.
class ConsoleTrace {
public:
    virtual ~ConsoleTrace() = default;
    virtual void Write(const char* line) = 0;
};

ConsoleTrace& SystemConsoleTrace();
