#pragma once

#include <QFrame>

#include <cstdint>

class QLineEdit;

// An IPv4 address entry of four parts, each 0 to 255 or empty, with the
// keyboard habits of the classic address control: digits only; "." or a
// full part moves on to the next part; Backspace at the start of a part
// moves back into the previous one; the arrow keys cross between parts. A
// whole dotted address pasted into any part fills all four.
class Ipv4AddressField : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ipv4AddressField)
public:
    explicit Ipv4AddressField(QWidget* parent = nullptr);
    ~Ipv4AddressField() override;

    // Blank when all four parts are empty.
    bool IsBlank() const;
    // The parts, an empty one read as 0, the first part most significant.
    uint32_t Address() const;
    void Parts(int (&parts)[4]) const;
    // The address as the parts show it, "10.77.1.20" ("10.77.." while the
    // last two are empty); empty when the field is blank.
    QString ShownAddress() const;
    void SetAddress(uint32_t address);
    void Clear();
    // Puts the keyboard focus into part `index` (0 to 3), its text selected.
    void FocusPart(int index);
    QLineEdit* Part(int index) const { return parts_[index]; }
    // Names the field for screen readers, and each part by its place in it.
    void SetSpokenName(const QString& name);
    // Whether the keyboard focus is in one of the parts: the field then
    // shows the focus frame.
    bool HasFocusedPart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int IndexOf(QObject* part) const;
    bool PasteWholeAddress();
    void FocusEnd();
    void ShowPartMenu(int index, const QPoint& where);
    void PartEdited(int index);
    void ClampPart(int index);
    void TellAddressChanged();

    QLineEdit* parts_[4] = {};
};
