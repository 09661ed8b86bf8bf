#pragma once

#include <QString>
#include <QWidget>

// What the window has a screen reader say without moving the focus. Qt 6.4
// has no announcement event, and Orca ignores a label's new name unless the
// label has the focus; a notification that shows is read out at once, by
// its role and name. So this is an empty notification of no size that
// shows again with each text.
class SpokenNotice final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpokenNotice)
public:
    explicit SpokenNotice(QWidget* parent);
    ~SpokenNotice() override = default;

    void Say(const QString& text);
    // The last text said, empty before the first.
    QString Said() const { return accessibleName(); }
};
