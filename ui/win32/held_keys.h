#pragma once

#include <windows.h>

// Held down, a key repeats; a repeated Return or Esc would act as a new
// press on whatever has the focus once the first press has closed its box:
// press the focused button again, end the window. While it lives, the hook
// drops those repeats from this thread's dialog loops: the system's own for
// every dialog and message box, and the main window's, whose dialog manager
// passes each message to the same hook first. The first press of the key
// acts as ever.
class HeldKeyHook {
public:
    HeldKeyHook();
    ~HeldKeyHook();
    HeldKeyHook(const HeldKeyHook&) = delete;
    HeldKeyHook& operator=(const HeldKeyHook&) = delete;

private:
    HHOOK hook_;
};
