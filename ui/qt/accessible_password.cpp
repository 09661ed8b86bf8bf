#include "ui/qt/accessible_password.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace {

bool Masks(const QLineEdit* edit)
{
    return edit->echoMode() != QLineEdit::Normal;
}

// What a masking edit shows for `length` UTF-16 units of text: its mask
// character once for each, as it draws them, so that offsets into the mask
// are offsets into the text. Nothing when the edit shows nothing at all.
QString MaskOf(const QLineEdit* edit, int length)
{
    if (edit->echoMode() == QLineEdit::NoEcho) return {};
    return {length, QChar(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit))};
}

// A masking line edit as Qt's own would describe it, but with the mask in
// place of the text wherever a text is given: the value, the text
// interface's text and characters. Qt's gives asterisks as the value, and
// no text but the true count of characters.
class PasswordEditInterface final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit PasswordEditInterface(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.passwordEdit = Masks(Edit());
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value) return Heard();
        return QAccessibleWidget::text(type);
    }

    // The text interface, over the mask.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) return {};
        return Heard().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Heard().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Edit()->mapFromGlobal(point);
        return Edit()->rect().contains(local) ? Edit()->cursorPositionAt(local) : -1;
    }
    void scrollToSubstring(int /*startIndex*/, int endIndex) override { Edit()->setCursorPosition(endIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Changes from assistive technology go through the edit's own checks,
    // as typed text does.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        QLineEdit* edit = Edit();
        if (edit->isReadOnly()) return;
        const int length = static_cast<int>(edit->text().size());
        const int start = std::clamp(startOffset, 0, length);
        const int end = std::clamp(endOffset, start, length);
        edit->deselect();
        edit->setCursorPosition(start);
        if (end > start) edit->setSelection(start, end - start);
        edit->insert(text);
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the edit shows: the mask, or the text once it no longer masks.
    QString Heard() const
    {
        const QLineEdit* edit = Edit();
        return Masks(edit) ? MaskOf(edit, static_cast<int>(edit->text().size())) : edit->text();
    }
};

// Where the edit draws character `offset`, on the screen: measured from
// the caret, which the edit places itself, so that a scrolled text is
// measured right.
QRect PasswordEditInterface::characterRect(int offset) const
{
    const QString shown = Heard();
    if (offset < 0 || offset >= shown.size()) return {};
    const QLineEdit* edit = Edit();
    const QFontMetrics metrics = edit->fontMetrics();
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int start = caret.center().x() - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    const QRect character(start + metrics.horizontalAdvance(shown.left(offset)), caret.top(),
                          metrics.horizontalAdvance(shown.at(offset)), caret.height());
    return {edit->mapToGlobal(character.topLeft()), character.size()};
}

QAccessibleInterface* MakePasswordInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(QLineEdit::staticMetaObject.className())) return nullptr;
    auto* edit = static_cast<QLineEdit*>(object);
    return Masks(edit) ? new PasswordEditInterface(edit) : nullptr;
}

void MaskPasswordTexts(QAccessibleEvent* event);

// The handler that was installed before ours, or none; fixed once ours is.
QAccessible::UpdateHandler InstallUpdateHandlerOnce()
{
    static const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(MaskPasswordTexts);
    return previous;
}

void PassOn(QAccessibleEvent* event)
{
    if (const QAccessible::UpdateHandler previous = InstallUpdateHandlerOnce()) {
        previous(event);
        return;
    }
    // Qt hands an event to the platform's bridge only when no handler is
    // installed, so it is sent again with none for that moment. Not a
    // table's change: Qt has the table's interface follow it before any
    // handler, and twice would shift its cached cells twice (the bridge of
    // Qt 6.4 does nothing with it).
    if (event->type() == QAccessible::TableModelChanged) return;
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

// The line edit whose text `event` changes, if it masks its text. A line
// edit sends these events itself, with the characters typed.
QLineEdit* MaskingEditOf(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::TextInserted && type != QAccessible::TextRemoved && type != QAccessible::TextUpdated) {
        return nullptr;
    }
    QAccessibleInterface* face = event->accessibleInterface();
    auto* edit = qobject_cast<QLineEdit*>(face != nullptr ? face->object() : nullptr);
    return edit != nullptr && Masks(edit) ? edit : nullptr;
}

void MaskPasswordTexts(QAccessibleEvent* event)
{
    QLineEdit* edit = MaskingEditOf(event);
    if (edit == nullptr) {
        PassOn(event);
        return;
    }
    if (edit->echoMode() == QLineEdit::NoEcho) return;
    const auto mask = [edit](const QString& text) { return MaskOf(edit, static_cast<int>(text.size())); };
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent masked(edit, inserted->changePosition(), mask(inserted->textInserted()));
        PassOn(&masked);
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent masked(edit, removed->changePosition(), mask(removed->textRemoved()));
        PassOn(&masked);
        break;
    }
    default: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent masked(edit, updated->changePosition(), mask(updated->textRemoved()),
                                          mask(updated->textInserted()));
        PassOn(&masked);
        break;
    }
    }
}

} // namespace

void InstallAccessiblePasswords()
{
    static const bool installed = [] {
        QAccessible::installFactory(MakePasswordInterface);
        InstallUpdateHandlerOnce();
        return true;
    }();
    (void)installed;
}
