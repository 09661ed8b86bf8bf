#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

// What the companion needs of a console: whether a handle is one, and a way
// to show UTF-16 text on it. The system's is GetConsoleMode and WriteConsoleW.
class ConsoleWriter {
public:
    virtual ~ConsoleWriter() = default;
    virtual bool IsConsole(HANDLE handle) = 0;
    // False when the console did not take the whole text; the reason is then
    // the thread's last error.
    virtual bool Write(HANDLE handle, const wchar_t* text, size_t length) = 0;
};

ConsoleWriter& SystemConsoleWriter();

// The commands write UTF-8 through the C streams, which hand a console the
// bytes to decode in its own code page. While a ConsoleOutput lives, the
// streams whose handle is a console write into a pipe instead, and a thread
// shows what arrives as UTF-16, so that every character shows whatever the
// code page, which is never changed: it belongs to the console, and so to
// the shell and the programs after this one. Streams to a file or pipe are
// left alone and carry the UTF-8 bytes as written.
//
// A process has one console: the streams on it share one pipe, so that what
// they write shows in the order it was written. They are unbuffered from
// then on, as they were on the console.
class ConsoleOutput {
public:
    ConsoleOutput(ConsoleWriter& writer, std::initializer_list<FILE*> streams);
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // Puts the streams back on their handles once all they wrote is shown.
    // False when the console did not take some of it; `reason` then holds
    // the system's words for why.
    bool Finish(std::string* reason = nullptr);

private:
    struct Redirected {
        FILE* stream;
        int savedDescriptor; // the stream's own console handle, kept aside
    };

    void Redirect(FILE* stream, int pipeDescriptor);
    void Pump(HANDLE from, HANDLE console);
    void Show(HANDLE console, const char* bytes, size_t size);

    ConsoleWriter& writer_;
    std::vector<Redirected> redirected_;
    std::thread pump_;
    // Written by the pump only, read once it has ended.
    bool shown_ = true;
    DWORD failure_ = 0;
};

// How many of `size` bytes of UTF-8 end on a character's boundary: a
// sequence cut off at the end is left for the bytes that follow it.
size_t WholeUtf8Length(const char* bytes, size_t size);
