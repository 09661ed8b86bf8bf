#include "ui/qt/focus_frame_style.h"

#include <QPainter>
#include <QStyleOption>

namespace {

bool Focused(const QStyleOption* option)
{
    return option != nullptr && (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

} // namespace

void DrawFocusFrame(QPainter& painter, const QRect& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFocusFrameColour);
    const int w = kFocusFrameWidth;
    painter.drawRect(box.left(), box.top(), box.width(), w);
    painter.drawRect(box.left(), box.bottom() - w + 1, box.width(), w);
    painter.drawRect(box.left(), box.top(), w, box.height());
    painter.drawRect(box.right() - w + 1, box.top(), w, box.height());
    painter.restore();
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && Focused(option)) DrawFocusFrame(*painter, option->rect);
}

void FocusFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                         const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && Focused(option)) DrawFocusFrame(*painter, option->rect);
}

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element == PE_FrameFocusRect) {
        // The current cell of a table, among others: the frame in place of the dotted one.
        DrawFocusFrame(*painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit && Focused(option)) DrawFocusFrame(*painter, option->rect);
}
