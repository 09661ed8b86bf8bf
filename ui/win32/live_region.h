#pragma once

#include <windows.h>

#include <oleacc.h>

// A label a screen reader reads again whenever its text changes, without
// moving the focus: a polite live region, marked through the system's
// annotations and told of each change by a live-region event.
class LiveRegion {
public:
    LiveRegion() = default;
    ~LiveRegion();
    LiveRegion(const LiveRegion&) = delete;
    LiveRegion& operator=(const LiveRegion&) = delete;

    // False when the system keeps no annotations (wine has none): the
    // events still go out, and readers that watch them read the label.
    bool Mark(HWND label);
    // After the label's new text is set and shown.
    void Changed() const;

private:
    IAccPropServices* services_ = nullptr;
    HWND label_ = nullptr;
};
