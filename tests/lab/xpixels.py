"""What a window shows on an X display, read straight from the server with
Xlib through ctypes: a look at a few hundred pixels costs about a
millisecond, so a test can watch a part of a window change (a progress line
shown or gone, a table filled) without screenshots."""

import ctypes
import ctypes.util

_ALL_PLANES = ~0 & 0xFFFFFFFFFFFFFFFF
_Z_PIXMAP = 2


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, which are all that is read.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


_IS_VIEWABLE = 2
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# Xlib's default handler ends the process on the BadMatch that reading an
# unmapped or vanished window gives: such a read just finds nothing.
_ignore_errors = _ERROR_HANDLER(lambda display, event: 0)


def _xlib():
    library = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    library.XOpenDisplay.restype = ctypes.c_void_p
    library.XOpenDisplay.argtypes = [ctypes.c_char_p]
    library.XCloseDisplay.argtypes = [ctypes.c_void_p]
    library.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    library.XGetImage.restype = ctypes.POINTER(_XImage)
    library.XGetImage.argtypes = [
        ctypes.c_void_p,
        ctypes.c_ulong,
        ctypes.c_int,
        ctypes.c_int,
        ctypes.c_uint,
        ctypes.c_uint,
        ctypes.c_ulong,
        ctypes.c_int,
    ]
    library.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    library.XDefaultRootWindow.restype = ctypes.c_ulong
    library.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    library.XQueryTree.argtypes = [
        ctypes.c_void_p,
        ctypes.c_ulong,
        ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
        ctypes.POINTER(ctypes.c_uint),
    ]
    library.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
    library.XFree.argtypes = [ctypes.c_void_p]
    library.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    library.XSetErrorHandler.restype = ctypes.c_void_p
    library.XSetErrorHandler(_ignore_errors)
    return library


class XPixels:
    """with XPixels(":91") as pixels: pixels.is_flat(window, (x, y, width, height))"""

    def __init__(self, display_name):
        self._x = _xlib()
        self._display = self._x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open the X display {display_name}")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def viewable_windows(self, min_width=100, min_height=100):
        """The top-level windows that are mapped and viewable now, at least
        so large (a toolkit's small helper windows are left out)."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self._x.XQueryTree(
            self._display,
            self._x.XDefaultRootWindow(self._display),
            ctypes.byref(root),
            ctypes.byref(parent),
            ctypes.byref(children),
            ctypes.byref(count),
        ):
            return []
        try:
            windows = [children[i] for i in range(count.value)]
        finally:
            if children:
                self._x.XFree(children)
        found = []
        for window in windows:
            attributes = _XWindowAttributes()
            if (
                self._x.XGetWindowAttributes(self._display, window, ctypes.byref(attributes))
                and attributes.map_state == _IS_VIEWABLE
                and attributes.width >= min_width
                and attributes.height >= min_height
            ):
                found.append(window)
        return found

    def pixels(self, window, rect):
        """The pixels of `rect` (x, y, width, height, in the window's own
        pixels) as a list of rows of bytes, or None when the window cannot
        be read (not mapped, gone, or the rectangle outside it)."""
        x, y, width, height = rect
        image = self._x.XGetImage(self._display, int(window), x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        self._x.XSync(self._display, 0)
        if not image:
            return None
        try:
            contents = image.contents
            size = contents.bits_per_pixel // 8
            data = ctypes.string_at(contents.data, contents.bytes_per_line * contents.height)
            return [
                data[row * contents.bytes_per_line : row * contents.bytes_per_line + width * size]
                for row in range(contents.height)
            ]
        finally:
            self._x.XDestroyImage(image)

    def size(self, window):
        """The window's (width, height), or None when it cannot be read."""
        attributes = _XWindowAttributes()
        if not self._x.XGetWindowAttributes(self._display, int(window), ctypes.byref(attributes)):
            return None
        return attributes.width, attributes.height

    def is_flat(self, window, rect):
        """Whether every pixel of `rect` has one colour: nothing is drawn
        there but a background. None when the window cannot be read."""
        rows = self.pixels(window, rect)
        if rows is None:
            return None
        first = rows[0][: len(rows[0]) // max(1, rect[2])]
        return all(row == first * rect[2] for row in rows)
