#pragma once

#include <QColor>
#include <QProxyStyle>

class QPainter;

// The frame that shows which control has the keyboard focus: black, two
// pixels wide, just inside the control. Against the window's blue around a
// control it stands at 3.2:1, against a light face or an entry's white at
// more than 15:1 (WCAG 2.1 asks 3:1 of a focus indicator).
inline const QColor kFocusFrameColour(0, 0, 0);
constexpr int kFocusFrameWidth = 2;
void DrawFocusFrame(QPainter& painter, const QRect& box);

// The platform's style with that frame on focused push buttons, lists,
// entries and the current cell of a table, where the style's own focus mark
// is hard to see in the program's colours.
class FocusFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
