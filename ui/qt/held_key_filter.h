#pragma once

#include <QObject>

class QKeyEvent;

// Held down, a key repeats; a repeated Return, Enter or Esc would act as a
// new press on whatever has the focus once the first press has closed its
// box: press the focused button again, end the window. Installed on the
// application, the filter drops those repeats in every window and box of the
// program; the first press of the key acts as ever.
class HeldKeyFilter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsRepeat(const QKeyEvent& press) const;

    // The last release of one of these keys, and when the system made it.
    int releasedKey_ = 0;
    unsigned long releasedAt_ = 0;
};
