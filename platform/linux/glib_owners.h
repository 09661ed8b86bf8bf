#pragma once

#include <glib-object.h>

#include <memory>

// A GLib reference with one owner, given back once when the owner goes. An
// owner moves and never copies, so no reference is dropped twice.
template <auto Release>
struct GLibRelease {
    template <typename T>
    void operator()(T* reference) const
    {
        Release(reference);
    }
};

template <typename T, auto Release>
using GLibOwner = std::unique_ptr<T, GLibRelease<Release>>;

template <typename T>
using GObjectOwner = GLibOwner<T, g_object_unref>;
using GErrorOwner = GLibOwner<GError, g_error_free>;
using GTextOwner = GLibOwner<char, g_free>;
