#pragma once

#include <windows.h>

// A control's client area as it paints itself (WM_PRINTCLIENT) into a bitmap
// of the screen's format, kept for reading its pixels.
class ClientDrawing {
public:
    explicit ClientDrawing(HWND control)
        : client_(ClientOf(control)),
          dc_(CreateCompatibleDC(nullptr)),
          bitmap_(ScreenBitmap(client_)),
          before_(SelectObject(dc_, bitmap_))
    {
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~ClientDrawing()
    {
        SelectObject(dc_, before_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    ClientDrawing(const ClientDrawing&) = delete;
    ClientDrawing& operator=(const ClientDrawing&) = delete;

    const RECT& Client() const { return client_; }
    COLORREF Pixel(LONG x, LONG y) const { return GetPixel(dc_, x, y); }

private:
    static RECT ClientOf(HWND control)
    {
        RECT client{};
        GetClientRect(control, &client);
        return client;
    }
    static HBITMAP ScreenBitmap(const RECT& size)
    {
        const HDC screen = GetDC(nullptr);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.right, size.bottom);
        ReleaseDC(nullptr, screen);
        return bitmap;
    }

    RECT client_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ before_;
};
