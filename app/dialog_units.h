#pragma once

// Dialog units, as the classic dialog framework converts them: a horizontal
// unit is a quarter of the font's average character width, a vertical unit
// an eighth of its height. The base units come from the dialog font itself,
// so the proportions hold whatever font the system substitutes.
struct DialogBaseUnits {
    int x; // average character width in pixels
    int y; // character height in pixels
};

// The average width as the framework measures it: the width of the 52
// letters A-Z and a-z, divided by 26, halved with rounding.
DialogBaseUnits BaseUnitsFromMetrics(int widthOfAlphabet, int height);

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
