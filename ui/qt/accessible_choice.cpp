#include "ui/qt/accessible_choice.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// Tells the screen reader the item shown has changed, as a text replaced
// by another. Lives with its list, one for each list.
class ChoiceChangeSpeaker final : public QObject {
public:
    explicit ChoiceChangeSpeaker(QComboBox* choice) : QObject(choice), shown_(choice->currentText())
    {
        setObjectName(kName);
        connect(choice, &QComboBox::currentTextChanged, this, [this, choice](const QString& now) {
            QAccessibleTextUpdateEvent event(choice, 0, shown_, now);
            shown_ = now;
            QAccessible::updateAccessibility(&event);
        });
    }

    static void AttachTo(QComboBox* choice)
    {
        // Found by its name: without a meta-object of its own, a search by
        // its type would take any child for it.
        if (choice->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly) == nullptr) {
            new ChoiceChangeSpeaker(choice);
        }
    }

private:
    static constexpr const char* kName = "lumora-choice-change-speaker";
    QString shown_;
};

class ChoiceInterface final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ChoiceInterface(QComboBox* choice) : QAccessibleWidget(choice, QAccessible::ComboBox)
    {
        ChoiceChangeSpeaker::AttachTo(choice);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(type);
    }

    // The open list is the one child, as in Qt's own list.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(Choice()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && child->object() == Choice()->view() ? 0 : -1;
    }

    // Opening the list, besides what any control does.
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction()) {
            Choice()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    // The text is the item shown, read only. Its whole text counts as
    // selected, as the closed list draws it highlighted: Orca speaks an
    // inserted text that is selected.
    QString text(int startOffset, int endOffset) const override
    {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    int selectionCount() const override { return Shown().isEmpty() ? 0 : 1; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const bool whole = selectionIndex == 0 && selectionCount() == 1;
        *startOffset = 0;
        *endOffset = whole ? characterCount() : 0;
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QComboBox* Choice() const { return static_cast<QComboBox*>(widget()); }
    QString Shown() const { return Choice()->currentText(); }
};

} // namespace

QAccessibleInterface* MakeChoiceInterface(QComboBox* choice)
{
    return new ChoiceInterface(choice);
}
