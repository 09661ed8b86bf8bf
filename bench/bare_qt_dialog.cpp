// The yardstick for the window's memory with none of the program's code
// linked in: a plain Qt dialog of the main window's controls, with their
// texts, boxes, fonts and column titles, at the window's size. Whatever the
// window holds beyond this is the program's own.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

#include <cstring>

namespace {

// One line of the template. The kind picks the widget in MakeControl, where a kind matched by no
// test becomes a label; the text is a caption, or for a choice its items parted by '|'.
struct Control {
    const char* kind;
    const char* text;
    int x, y, width, height; // dialog units
};

// The main window's template (resources/main_dialog.dlg), in its order; the
// drop-down lists keep their closed height, as the window's do.
const Control kControls[] = {
    {"devices", "", 8, 13, 216, 68},
    {"button", "Refresh", 229, 49, 45, 14},
    {"button", "Configuration", 229, 68, 45, 14},
    {"label", "I P :", 13, 109, 14, 8},
    {"address", "", 55, 105, 100, 13},
    {"label", "Netmask :", 13, 127, 32, 8},
    {"address", "", 55, 123, 100, 13},
    {"label", "Gateway :", 13, 145, 38, 8},
    {"address", "", 55, 142, 100, 13},
    {"button", "Apply", 222, 136, 50, 14},
    {"volumes", "", 8, 182, 164, 51},
    {"button", "Connect", 182, 217, 43, 14},
    {"button", "Disconnect", 230, 217, 43, 14},
    {"button", "Exit", 234, 246, 43, 15},
    {"group", "Network Storage Device", 3, 2, 277, 87},
    {"group", "LAN", 3, 93, 277, 67},
    {"group", "Drive Mapping", 3, 163, 277, 77},
    {"label", "Available Drive Letters :", 182, 181, 78, 8},
    {"letters", "", 181, 191, 91, 0},
    {"label", "Receive DHCP :", 162, 109, 51, 8},
    {"choice", "Disable|Enable", 213, 107, 59, 0},
    {"button", "About", 4, 246, 43, 15},
    {"progress text", "", 56, 244, 172, 8},
    {"progress", "", 56, 254, 172, 6},
};
constexpr int kDialogWidth = 285;
constexpr int kDialogHeight = 262;

// The size in pixels that dialog units are measured against: a horizontal unit is a quarter of x,
// a vertical one an eighth of y.
struct BaseUnits {
    int x;
    int y;
};

BaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The average is taken over 52 letters. Dividing by 26 gives twice the average width, so
    // adding 1 before halving rounds to the nearest pixel: 338 pixels give 13, then 14 / 2 = 7.
    const int alphabet = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(alphabet / 26 + 1) / 2, metrics.height()};
}

// Dialog units to pixels, rounded as the dialog manager rounds them.
int Pixels(int units, int base, int perBase)
{
    // Adding half the divisor first rounds to the nearest pixel where plain integer division would
    // cut off: 13 units at base 6 give (78 + 2) / 4 = 20, not 19.
    return (units * base + perBase / 2) / perBase;
}

QRect PixelBox(const Control& control, const BaseUnits& base)
{
    return {Pixels(control.x, base.x, 4), Pixels(control.y, base.y, 8), Pixels(control.width, base.x, 4),
            Pixels(control.height, base.y, 8)};
}

// The widths go with the titles by position and are pixels already, so they do not pass through
// Pixels.
QTableWidget* MakeTable(QWidget* parent, const QStringList& titles, const QList<int>& widths)
{
    auto* table = new QTableWidget(parent);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    // The columns must exist before the titles and widths are set, as Qt labels only the columns
    // the table has.
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < widths.size(); ++i) table->setColumnWidth(i, widths[i]);
    return table;
}

// Builds the field from plain widgets: four frameless edits of up to three characters with a dot
// label between neighbours, all inside one framed box. The equal stretch shares the width left by
// the dots evenly among the edits.
QWidget* MakeAddressField(QWidget* parent)
{
    auto* field = new QFrame(parent);
    field->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(field);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) layout->addWidget(new QLabel(".", field));
        auto* part = new QLineEdit(field);
        part->setFrame(false);
        part->setMaxLength(3);
        layout->addWidget(part, 1);
    }
    return field;
}

QComboBox* MakeChoice(QWidget* parent, const QStringList& items)
{
    auto* choice = new QComboBox(parent);
    choice->addItems(items);
    return choice;
}

QStringList DriveLetters()
{
    QStringList letters;
    // Gives 23 entries, "D:" to "Z:", whatever drives the system has.
    for (char letter = 'D'; letter <= 'Z'; ++letter) letters << QString("%1:").arg(letter);
    return letters;
}

// Makes the widget for one template line as a child of the dialog, which thereby owns and deletes
// it. Position and size are left to the caller.
QWidget* MakeControl(const Control& control, QDialog& dialog)
{
    const QString text = QString::fromUtf8(control.text);
    if (std::strcmp(control.kind, "devices") == 0) {
        return MakeTable(&dialog, {"Name", "IP", "Netmask", "Gateway"}, {94, 81, 81, 81});
    }
    if (std::strcmp(control.kind, "volumes") == 0) {
        QTableWidget* table = MakeTable(&dialog, {"Volume Name", "Location"}, {120, 100});
        // A font set on the table itself takes the place of the one it would inherit from the
        // dialog.
        QFont font("Liberation Sans");
        font.setPixelSize(12);
        table->setFont(font);
        return table;
    }
    if (std::strcmp(control.kind, "button") == 0) return new QPushButton(text, &dialog);
    if (std::strcmp(control.kind, "address") == 0) return MakeAddressField(&dialog);
    if (std::strcmp(control.kind, "group") == 0) return new QGroupBox(text, &dialog);
    if (std::strcmp(control.kind, "letters") == 0) return MakeChoice(&dialog, DriveLetters());
    if (std::strcmp(control.kind, "choice") == 0) return MakeChoice(&dialog, text.split('|'));
    if (std::strcmp(control.kind, "progress") == 0) {
        auto* bar = new QProgressBar(&dialog);
        bar->setTextVisible(false);
        // Hidden explicitly, the bar stays out of sight when the dialog is shown, but the widget
        // still exists and counts in the memory measured.
        bar->hide();
        return bar;
    }
    auto* label = new QLabel(text, &dialog);
    if (std::strcmp(control.kind, "progress text") == 0) label->hide();
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    QFont font("Arial");
    font.setPointSize(8);
    // Set before the controls are made, so that they inherit it and the drop-down lists' size
    // hints below are worked out with it. The base units come from the same font, which keeps
    // boxes and texts in proportion.
    dialog.setFont(font);
    const BaseUnits base = BaseUnitsOf(font);
    for (const Control& control : kControls) {
        QWidget* widget = MakeControl(control, dialog);
        QRect box = PixelBox(control, base);
        // The template gives the drop-down lists a height of 0, so the closed height comes from
        // the widget's own hint; x, y and width stay as converted.
        if (qobject_cast<QComboBox*>(widget) != nullptr) box.setHeight(widget->sizeHint().height());
        widget->setGeometry(box);
        // A new child lies above its earlier siblings, and the group boxes come after many of the
        // controls they frame. Lowered, they go beneath those controls and do not take their
        // clicks.
        if (qobject_cast<QGroupBox*>(widget) != nullptr || qobject_cast<QLabel*>(widget) != nullptr) widget->lower();
    }
    dialog.setFixedSize(Pixels(kDialogWidth, base.x, 4), Pixels(kDialogHeight, base.y, 8));
    dialog.setWindowTitle("Bare Qt Dialog");
    dialog.show();
    return application.exec();
}
