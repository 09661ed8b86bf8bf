#include "ui/qt/ipv4_address_field.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <memory>

#include "app/accessible_names.h"
#include "app/pasted_address.h"
#include "ui/qt/focus_frame_style.h"

namespace {

constexpr int kPartDigits = 3;
constexpr int kPartMaximum = 255;

} // namespace

Ipv4AddressField::Ipv4AddressField(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QHBoxLayout(this);
    // Room for the focus frame, drawn round the parts.
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    auto* validator = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), this);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* dot = new QLabel(".", this);
            dot->setForegroundRole(QPalette::Text);
            layout->addWidget(dot);
        }
        auto* part = new QLineEdit(this);
        part->setFrame(false);
        part->setAlignment(Qt::AlignCenter);
        part->setMaxLength(kPartDigits);
        part->setValidator(validator);
        part->installEventFilter(this);
        // The field is one tab stop, its first part; the keys below move
        // between the parts.
        part->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        connect(part, &QLineEdit::textEdited, this, [this, i] { PartEdited(i); });
        connect(part, &QLineEdit::editingFinished, this, [this, i] { ClampPart(i); });
        connect(part, &QLineEdit::textChanged, this, &Ipv4AddressField::TellAddressChanged);
        layout->addWidget(part, 1);
        parts_[i] = part;
    }
    setFocusProxy(parts_[0]);
}

// The parts are destroyed by ~QWidget, after this object: a focused part
// then loses the focus and signals the end of its editing to a field that
// is already gone.
Ipv4AddressField::~Ipv4AddressField()
{
    for (QLineEdit* part : parts_) part->disconnect(this);
}

void Ipv4AddressField::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!HasFocusedPart()) return;
    QPainter painter(this);
    DrawFocusFrame(painter, rect());
}

bool Ipv4AddressField::HasFocusedPart() const
{
    for (const QLineEdit* part : parts_) {
        if (part->hasFocus()) return true;
    }
    return false;
}

void Ipv4AddressField::SetSpokenName(const QString& name)
{
    setAccessibleName(name);
    for (int i = 0; i < 4; ++i) {
        parts_[i]->setAccessibleName(QString::fromStdString(AddressPartName(name.toStdString(), i)));
    }
}

bool Ipv4AddressField::IsBlank() const
{
    for (const QLineEdit* part : parts_) {
        if (!part->text().isEmpty()) return false;
    }
    return true;
}

void Ipv4AddressField::Parts(int (&parts)[4]) const
{
    for (int i = 0; i < 4; ++i) {
        const int value = parts_[i]->text().toInt();
        parts[i] = value > kPartMaximum ? kPartMaximum : value;
    }
}

QString Ipv4AddressField::ShownAddress() const
{
    if (IsBlank()) return {};
    QStringList texts;
    for (const QLineEdit* part : parts_) texts << part->text();
    return texts.join('.');
}

// A screen reader hears the field as one address, typed or set. Its name,
// which ends with the address, is asked afresh as the focus enters the
// field: a name-changed event for each part set is not sent, for a window
// of three fields sends twenty-four at each device chosen, and Orca then let
// the search's notice that followed them go unsaid.
void Ipv4AddressField::TellAddressChanged()
{
    QAccessibleValueChangeEvent event(this, ShownAddress());
    QAccessible::updateAccessibility(&event);
}

uint32_t Ipv4AddressField::Address() const
{
    int parts[4];
    Parts(parts);
    return static_cast<uint32_t>(parts[0]) << 24 | static_cast<uint32_t>(parts[1]) << 16 |
           static_cast<uint32_t>(parts[2]) << 8 | static_cast<uint32_t>(parts[3]);
}

void Ipv4AddressField::SetAddress(uint32_t address)
{
    for (int i = 0; i < 4; ++i) parts_[i]->setText(QString::number((address >> (24 - 8 * i)) & 0xFF));
}

void Ipv4AddressField::Clear()
{
    for (QLineEdit* part : parts_) part->clear();
}

void Ipv4AddressField::FocusPart(int index)
{
    if (index < 0 || index > 3) return;
    parts_[index]->setFocus(Qt::OtherFocusReason);
    parts_[index]->selectAll();
}

int Ipv4AddressField::IndexOf(QObject* part) const
{
    for (int i = 0; i < 4; ++i) {
        if (parts_[i] == part) return i;
    }
    return -1;
}

void Ipv4AddressField::PartEdited(int index)
{
    QLineEdit* part = parts_[index];
    if (part->text().size() == kPartDigits && part->cursorPosition() == kPartDigits && index < 3) {
        ClampPart(index);
        FocusPart(index + 1);
    }
}

// A part above 255 becomes 255, as in the classic control.
void Ipv4AddressField::ClampPart(int index)
{
    QLineEdit* part = parts_[index];
    if (part->text().toInt() > kPartMaximum) part->setText(QString::number(kPartMaximum));
}

// A copied address fills the field as if typed, the focus at its end; a
// part alone could take only its first digits. The parts are set quietly
// and the address told once, whole.
bool Ipv4AddressField::PasteWholeAddress()
{
    uint32_t address = 0;
    if (!ReadPastedAddress(QGuiApplication::clipboard()->text().toStdString(), address)) return false;
    for (QLineEdit* part : parts_) part->blockSignals(true);
    SetAddress(address);
    for (QLineEdit* part : parts_) part->blockSignals(false);
    TellAddressChanged();
    FocusEnd();
    return true;
}

void Ipv4AddressField::FocusEnd()
{
    parts_[3]->setFocus(Qt::OtherFocusReason);
    parts_[3]->setCursorPosition(static_cast<int>(parts_[3]->text().size()));
}

// The part's own menu, whose Paste fills the whole field as Ctrl+V does. Its
// Paste is the action that pastes into the part, whatever its words; the
// toolkit ties it by name or, in other versions, by the function.
void Ipv4AddressField::ShowPartMenu(int index, const QPoint& where)
{
    QLineEdit* part = parts_[index];
    const std::unique_ptr<QMenu> menu(part->createStandardContextMenu());
    bool filled = false;
    for (QAction* action : menu->actions()) {
        const bool paste = disconnect(action, SIGNAL(triggered()), part, SLOT(paste())) ||
                           disconnect(action, &QAction::triggered, part, &QLineEdit::paste);
        if (!paste) continue;
        connect(action, &QAction::triggered, this, [this, part, &filled] {
            filled = PasteWholeAddress();
            if (!filled) part->paste();
        });
    }
    menu->exec(where);
    // The closing menu gives the focus back to the part it was opened from.
    if (filled) FocusEnd();
}

bool Ipv4AddressField::eventFilter(QObject* watched, QEvent* event)
{
    const int index = IndexOf(watched);
    // The focus frame is the field's: it comes and goes with its parts' focus.
    if (index >= 0 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
    if (index >= 0 && event->type() == QEvent::ContextMenu) {
        ShowPartMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (index < 0 || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) && PasteWholeAddress()) return true;
    QLineEdit* part = parts_[index];
    const bool atStart = part->cursorPosition() == 0 && !part->hasSelectedText();
    const bool atEnd = part->cursorPosition() == part->text().size() && !part->hasSelectedText();
    switch (key->key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
        if (index < 3 && !part->text().isEmpty()) FocusPart(index + 1);
        return true;
    case Qt::Key_Backspace:
        if (atStart && index > 0) {
            QLineEdit* previous = parts_[index - 1];
            previous->setFocus(Qt::OtherFocusReason);
            previous->setCursorPosition(static_cast<int>(previous->text().size()));
            return true;
        }
        break;
    case Qt::Key_Left:
        if (atStart && index > 0) {
            parts_[index - 1]->setFocus(Qt::OtherFocusReason);
            parts_[index - 1]->setCursorPosition(static_cast<int>(parts_[index - 1]->text().size()));
            return true;
        }
        break;
    case Qt::Key_Right:
        if (atEnd && index < 3) {
            parts_[index + 1]->setFocus(Qt::OtherFocusReason);
            parts_[index + 1]->setCursorPosition(0);
            return true;
        }
        break;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}
