#include "app/dialog_units.h"

namespace {

// a * b / c, rounded half away from zero, as the system's MulDiv rounds.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogBaseUnits BaseUnitsFromMetrics(int widthOfAlphabet, int height)
{
    return {(widthOfAlphabet / 26 + 1) / 2, height};
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base)
{
    return MulDiv(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base)
{
    return MulDiv(units, base.y, 8);
}
