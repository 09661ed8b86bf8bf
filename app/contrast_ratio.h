#pragma once

#include <cstdint>

// A colour's share of light and the contrast of two colours, as WCAG 2.1
// measures them: what both windows' looks are held to (4.5:1 for text, 3:1
// for a focus frame).
struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

double RelativeLuminance(Rgb colour);
// From 1 (the same light) to 21 (black on white), whichever is lighter.
double ContrastRatio(Rgb a, Rgb b);
