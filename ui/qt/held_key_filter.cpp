#include "ui/qt/held_key_filter.h"

#include <QKeyEvent>

namespace {

bool IsEndingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

// An X server repeats a held key as a release and a press made in the same
// millisecond. The toolkit marks such a press as a repeat only when it has
// read both at once, which it often has not; a release and a new press that
// a person makes are never that close.
bool HeldKeyFilter::IsRepeat(const QKeyEvent& press) const
{
    if (press.isAutoRepeat()) return true;
    return press.timestamp() != 0 && press.key() == releasedKey_ && press.timestamp() == releasedAt_;
}

bool HeldKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (IsEndingKey(key->key())) {
            if (type == QEvent::KeyPress && IsRepeat(*key)) return true;
            if (type == QEvent::KeyRelease) {
                releasedKey_ = key->key();
                releasedAt_ = key->timestamp();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
