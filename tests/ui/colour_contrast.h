#pragma once

#include <QColor>

#include <cstdint>

#include "app/contrast_ratio.h"

// WCAG 2.1's relative luminance of a Qt colour, and the contrast of two.
inline double Luminance(const QColor& colour)
{
    return RelativeLuminance({static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                              static_cast<uint8_t>(colour.blue())});
}

inline double Contrast(const QColor& a, const QColor& b)
{
    return ContrastRatio(
        {static_cast<uint8_t>(a.red()), static_cast<uint8_t>(a.green()), static_cast<uint8_t>(a.blue())},
        {static_cast<uint8_t>(b.red()), static_cast<uint8_t>(b.green()), static_cast<uint8_t>(b.blue())});
}
