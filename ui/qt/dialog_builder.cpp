#include "ui/qt/dialog_builder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/accessible_names.h"
#include "app/dialog_units.h"
#include "platform/translations.h"
#include "ui/qt/accessible_controls.h"
#include "ui/qt/app_look.h"
#include "ui/qt/ipv4_address_field.h"
#include "ui/qt/report_header.h"
#include "ui/qt/report_table.h"

namespace {

DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics metrics(font);
    return BaseUnitsFromMetrics(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                                metrics.height());
}

QRect PixelBox(const ControlTemplate& control, const DialogBaseUnits& base)
{
    return {DialogUnitsToPixelsX(control.x, base), DialogUnitsToPixelsY(control.y, base),
            DialogUnitsToPixelsX(control.width, base), DialogUnitsToPixelsY(control.height, base)};
}

// The report-view table: full rows, one selected, the selection shown also
// without focus, nothing edited in place.
QTableWidget* MakeTable(QWidget* parent)
{
    auto* table = new ReportTable(parent);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One tab stop, as the classic list: Tab leaves the table.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    // Rows as tight as the classic list's: the text and a little room.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->setHorizontalHeader(new ReportHeader(table));
    table->setWordWrap(false);
    table->setShowGrid(false);
    GiveTableSelectionLook(*table);
    return table;
}

QComboBox* MakeChoice(QWidget* parent, const ControlTemplate& control)
{
    auto* choice = new QComboBox(parent);
    for (const std::string& item : ListItems(control)) AddItem(choice, item);
    choice->setCurrentIndex(-1);
    return choice;
}

// The open list shows as many rows as its height in the template holds, and
// scrolls for the rest.
void FitOpenList(QComboBox& choice, int openListHeight)
{
    // The plain list popup: the menu-like one of some styles shows every item.
    choice.setStyleSheet("QComboBox { combobox-popup: 0; }");
    const int rowHeight = choice.fontMetrics().height() + 2;
    choice.setMaxVisibleItems(std::max(1, openListHeight / rowHeight));
}

void ChainTabOrder(QWidget*& previous, QWidget* widget)
{
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
}

QWidget* MakeControl(const ControlTemplate& control, QDialog& dialog)
{
    const QString text = QString::fromStdString(control.text);
    const QString& kind = QString::fromStdString(control.kind);
    if (kind == "table") return MakeTable(&dialog);
    if (kind == "button" || kind == "default") {
        auto* button = new QPushButton(text, &dialog);
        button->setAutoDefault(false);
        button->setDefault(kind == "default");
        return button;
    }
    if (kind == "ipfield") return new Ipv4AddressField(&dialog);
    if (kind == "progress") {
        auto* bar = new QProgressBar(&dialog);
        bar->setTextVisible(false);
        bar->setRange(0, 1000);
        return bar;
    }
    if (kind == "edit" || kind == "password") {
        auto* edit = new QLineEdit(&dialog);
        if (kind == "password") edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    if (kind == "combo" || kind == "sorted") return MakeChoice(&dialog, control);
    if (kind == "group") return new QGroupBox(text, &dialog);
    if (kind == "icon") {
        auto* icon = new QLabel(&dialog);
        icon->setPixmap(dialog.windowIcon().pixmap(32, 32));
        return icon;
    }
    auto* label = new QLabel(text, &dialog);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// What a screen reader says for each control: its name, its description,
// and the label tied to it as its buddy.
void NameForScreenReaders(const DialogTemplate& dialogTemplate, const std::vector<QWidget*>& widgets)
{
    const std::vector<ControlNaming> namings = NameControls(dialogTemplate);
    for (size_t i = 0; i < widgets.size(); ++i) {
        const ControlNaming& naming = namings[i];
        QWidget* widget = widgets[i];
        if (naming.labelIndex >= 0) {
            if (auto* label = qobject_cast<QLabel*>(widgets[static_cast<size_t>(naming.labelIndex)])) {
                label->setBuddy(widget);
            }
        }
        if (!naming.description.empty()) widget->setAccessibleDescription(QString::fromStdString(naming.description));
        if (naming.name.empty() || IsLabelKind(dialogTemplate.controls[i].kind)) continue;
        const QString name = QString::fromStdString(naming.name);
        if (auto* field = qobject_cast<Ipv4AddressField*>(widget)) {
            field->SetSpokenName(name);
        } else if (auto* choice = qobject_cast<QComboBox*>(widget)) {
            // Its open list too, which is a window of its own.
            choice->setAccessibleName(name);
            choice->view()->setAccessibleName(name);
        } else {
            widget->setAccessibleName(name);
        }
    }
}

} // namespace

QFont DialogFont(const DialogTemplate& dialogTemplate)
{
    QFont font(QString::fromStdString(dialogTemplate.fontFace));
    font.setPointSize(dialogTemplate.fontPoints);
    return font;
}

QMap<QString, QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate)
{
    InstallAccessibleControls();
    const QFont font = DialogFont(dialogTemplate);
    dialog.setFont(font);
    dialog.setWindowTitle(QString::fromStdString(dialogTemplate.title));
    const DialogBaseUnits base = BaseUnitsOf(font);

    QMap<QString, QWidget*> named;
    std::vector<QWidget*> made;
    QWidget* previousInTabOrder = nullptr;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = MakeControl(control, dialog);
        made.push_back(widget);
        QRect box = PixelBox(control, base);
        // A drop-down list's height includes its open list; the closed box
        // keeps its own height.
        if (auto* choice = qobject_cast<QComboBox*>(widget)) {
            const int closedHeight = widget->sizeHint().height();
            FitOpenList(*choice, box.height() - closedHeight);
            box.setHeight(closedHeight);
        }
        widget->setGeometry(box);
        if (control.id >= 0) widget->setProperty("controlId", control.id);
        // Frames and labels lie under the controls they surround.
        if (qobject_cast<QGroupBox*>(widget) != nullptr || qobject_cast<QLabel*>(widget) != nullptr) {
            widget->lower();
        } else if (auto* field = qobject_cast<Ipv4AddressField*>(widget)) {
            // Its four parts follow each other; only the first is a tab stop.
            for (int part = 0; part < 4; ++part) ChainTabOrder(previousInTabOrder, field->Part(part));
        } else if (widget->focusPolicy() != Qt::NoFocus) {
            ChainTabOrder(previousInTabOrder, widget);
        }
        if (!control.name.empty()) named.insert(QString::fromStdString(control.name), widget);
    }
    NameForScreenReaders(dialogTemplate, made);
    dialog.setFixedSize(DialogUnitsToPixelsX(dialogTemplate.width, base),
                        DialogUnitsToPixelsY(dialogTemplate.height, base));
    return named;
}

// The resources live in a static library: register them before first use.
static void RegisterResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

// A PNG of our own resources, read as PNG alone: a reader left to find the
// format asks (and loads) every image format plugin, which the window
// would then keep mapped for nothing.
static QPixmap PngResource(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ProgramIcon()
{
    RegisterResources();
    // The classic 32 x 32 image for that size, the ones made from the SVG
    // for every other scale.
    QIcon icon;
    icon.addPixmap(PngResource(":/icons/lumora.png"));
    for (int size : {16, 24, 48, 64, 128, 256}) {
        icon.addPixmap(PngResource(QString(":/icons/%1/" LUMORA_APP_ID ".png").arg(size)));
    }
    return icon;
}

void AddItem(QComboBox* choice, const std::string& item)
{
    choice->addItem(QString::fromUtf8(Translate(item.c_str())), QString::fromStdString(item));
}

std::string ItemKey(const QComboBox* choice, int index)
{
    const QVariant key = choice->itemData(index);
    return (key.isValid() ? key.toString() : choice->itemText(index)).toStdString();
}

DialogTemplate LoadDialogTemplate(const QString& name)
{
    RegisterResources();
    QFile file(":/dialogs/" + name + ".dlg");
    DialogTemplate dialogTemplate;
    std::string error;
    if (!file.open(QIODevice::ReadOnly) || !ParseDialogTemplate(file.readAll().toStdString(), dialogTemplate, error)) {
        // The templates are built into the program: a broken one is a build fault.
        std::fprintf(stderr, "lumora: dialog template %s: %s\n", qPrintable(name), error.c_str());
        std::abort();
    }
    TranslateTemplate(dialogTemplate);
    return dialogTemplate;
}
