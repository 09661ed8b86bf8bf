#include "ui/qt/held_key_filter.h"

#include <QKeyEvent>

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool ending = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape;
        if (ending && key->isAutoRepeat()) return true;
    }
    return QObject::eventFilter(watched, event);
}
