#pragma once

#include <QString>

class QWidget;

// Every message the program shows: one modal box with a fixed text, a
// caption, an icon and an OK button. Tests record the boxes instead.
enum class MessageIcon { Stop, Exclamation, Information };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual void Show(const QString& text, const QString& caption, MessageIcon icon) = 0;
};

// Shows the boxes with Qt, over `parent`.
class QtMessageBoxService final : public MessageBoxService {
public:
    explicit QtMessageBoxService(QWidget* parent) : parent_(parent) {}
    void Show(const QString& text, const QString& caption, MessageIcon icon) override;

private:
    QWidget* parent_;
};
