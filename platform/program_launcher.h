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
    // The same, and waits for the opener's answer, at most `milliseconds`:
    // 1 when it ended well, or still runs then (it may be the browser
    // itself); 0 when it could not be started or ended with a failure. Where
    // the opener's end says nothing, its start is the answer.
    virtual int OpenWithUrlOpener(const char* url, int milliseconds)
    {
        static_cast<void>(milliseconds);
        return StartUrlOpener(url);
    }
};

// The implementation for this system.
ProgramLauncher& SystemProgramLauncher();
