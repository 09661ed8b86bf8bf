#pragma once

// Starting the program that shows a web address: the desktop's default web
// browser, or the system's own URL opener. The URL is always passed as one
// argument, never through a shell.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts the default web browser with `url`: 1 when it was started; 0
    // when there is none, it is the system's own, or it cannot be started.
    virtual int StartDefaultBrowser(const char* url) = 0;
    // Hands `url` to the system's URL opener: 1 when the opener was started.
    virtual int StartUrlOpener(const char* url) = 0;
};

// The implementation for this system.
ProgramLauncher& SystemProgramLauncher();
