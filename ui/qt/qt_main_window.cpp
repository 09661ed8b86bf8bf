#include "ui/qt/qt_main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

#include "app/table_columns.h"
#include "app/table_menu.h"
#include "platform/translations.h"
#include "ui/main_dialog.h"
#include "ui/main_window_routes.h"
#include "ui/qt/app_look.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/ipv4_address_field.h"
#include "ui/qt/report_table.h"
#include "ui/qt/spoken_notice.h"

namespace {

template <typename Control>
Control* Bound(const QMap<int, QWidget*>& controls, int id, const char* name)
{
    auto* control = qobject_cast<Control*>(controls.value(id));
    // The template is built into the program: a missing control is a build fault.
    if (control == nullptr) qFatal("main window template has no control %d (%s) of the right kind", id, name);
    control->setObjectName(name);
    return control;
}

void SetColumns(QTableWidget* table, const std::vector<ColumnLook>& columns)
{
    QStringList shown;
    for (const ColumnLook& column : columns) shown << QString::fromUtf8(Translate(column.title));
    table->setColumnCount(static_cast<int>(shown.size()));
    table->setHorizontalHeaderLabels(shown);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        table->setColumnWidth(i, columns[static_cast<size_t>(i)].width);
        table->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

QtMainWindow::QtMainWindow(QWidget* parent) : QDialog(parent), qtDialogs_(this), dialogs_(&qtDialogs_)
{
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    BindControls();
    SetUpTables();
    RouteEvents();
}

QtMainWindow::~QtMainWindow()
{
    while (busyDepth_ > 0) SetBusy(false);
}

// Modal from its first showing: the run that follows finds the window on
// screen, and a window's modality is set before it is mapped.
void QtMainWindow::Show()
{
    setModal(true);
    show();
}

void QtMainWindow::BindControls()
{
    for (QWidget* widget : BuildDialog(*this, LoadDialogTemplate("main_dialog"))) {
        controls_.insert(widget->property("controlId").toInt(), widget);
    }
    deviceTable = Bound<ReportTable>(controls_, kDeviceTable, "deviceTable");
    volumeTable = Bound<QTableWidget>(controls_, kVolumeTable, "volumeTable");
    addressField = Bound<Ipv4AddressField>(controls_, kAddressField, "addressField");
    netmaskField = Bound<Ipv4AddressField>(controls_, kNetmaskField, "netmaskField");
    gatewayField = Bound<Ipv4AddressField>(controls_, kGatewayField, "gatewayField");
    dhcpChoice = Bound<QComboBox>(controls_, kDhcpChoice, "dhcpChoice");
    driveLetterChoice = Bound<QComboBox>(controls_, kDriveLetterChoice, "driveLetterChoice");
    refreshButton = Bound<QPushButton>(controls_, kRefreshButton, "refreshButton");
    configButton = Bound<QPushButton>(controls_, kConfigButton, "configButton");
    applyButton = Bound<QPushButton>(controls_, kApplyButton, "applyButton");
    connectButton = Bound<QPushButton>(controls_, kConnectButton, "connectButton");
    disconnectButton = Bound<QPushButton>(controls_, kDisconnectButton, "disconnectButton");
    exitButton = Bound<QPushButton>(controls_, kExitButton, "exitButton");
    aboutButton = Bound<QPushButton>(controls_, kAboutButton, "aboutButton");
    progressText = Bound<QLabel>(controls_, kProgressText, "progressText");
    progressBar = Bound<QProgressBar>(controls_, kProgressBar, "progressBar");
    progressText->hide();
    progressBar->hide();
    spokenNotice = new SpokenNotice(this);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(40);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        const int64_t elapsed = progressStarted_.elapsed();
        progressBar->setValue(static_cast<int>(std::min<int64_t>(1000, elapsed * 1000 / progressExpected_)));
    });
}

void QtMainWindow::SetUpTables()
{
    SetColumns(deviceTable, ColumnsOf(kDeviceTable));
    // The volume table has a font of its own.
    volumeTable->setFont(VolumeTableFont());
    SetColumns(volumeTable, ColumnsOf(kVolumeTable));
}

void QtMainWindow::RouteEvents()
{
    for (auto control = controls_.cbegin(); control != controls_.cend(); ++control) {
        const int id = control.key();
        if (auto* button = qobject_cast<QPushButton*>(control.value())) {
            connect(button, &QPushButton::clicked, this, [this, id] { Route(id, ControlEvent::Clicked); });
        } else if (auto* list = qobject_cast<QComboBox*>(control.value())) {
            // A choice of the user's only: the click chooses from code, and
            // the classic list sends no change notice then.
            connect(list, &QComboBox::activated, this, [this, id] { Route(id, ControlEvent::Chosen); });
        }
    }
    deviceTable->viewport()->installEventFilter(this);
    // A row chosen with the keyboard is chosen as a click chooses it, so that
    // the highlighted device is the one the boxes show and the buttons act on.
    connect(static_cast<ReportTable*>(deviceTable), &ReportTable::movedByKey, this,
            [this] { Route(kDeviceTable, ControlEvent::Clicked); });
    for (const int id : {kDeviceTable, kVolumeTable}) {
        auto* table = static_cast<ReportTable*>(Table(id));
        connect(table, &ReportTable::copyRequested, this,
                [this, id] { Route(id, ControlEvent::Copied, RowToCopy(*this, id)); });
        connect(table, &ReportTable::menuRequested, this, [this, id](const QPoint& where, int row, bool byKeyboard) {
            ShowTableMenu(id, where, byKeyboard ? RowToCopy(*this, id) : row, byKeyboard);
        });
    }
    volumeTable->viewport()->installEventFilter(this);
    // The program sorts the device table itself, as both editions do: the
    // header only says which way.
    connect(deviceTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Route(kDeviceTable, ControlEvent::TitleClicked, column); });
}

// The context menu of a table: Copy, for the row it was opened on. Opened
// by the keyboard, Copy is highlighted at once, so that a screen reader has
// an item to say with the menu.
void QtMainWindow::ShowTableMenu(int table, const QPoint& where, int row, bool byKeyboard)
{
    QMenu menu(this);
    for (const TableMenuItem& item : TableMenuItems(row)) {
        QAction* action = menu.addAction(QString::fromUtf8(Translate(item.title)));
        action->setEnabled(item.enabled);
        if (item.command == TableCommand::kCopy) {
            action->setShortcut(QKeySequence::Copy);
            connect(action, &QAction::triggered, this, [this, table, row] { Route(table, ControlEvent::Copied, row); });
        }
        if (byKeyboard && item.enabled && menu.activeAction() == nullptr) menu.setActiveAction(action);
    }
    menu.exec(where);
}

void QtMainWindow::Route(int control, ControlEvent event, int index)
{
    if (dialog_ != nullptr) RouteControlEvent(*dialog_, control, event, index);
}

// --- the view ---------------------------------------------------------------

QWidget* QtMainWindow::Control(int id) const
{
    QWidget* control = controls_.value(id);
    if (control == nullptr) qFatal("the main window has no control %d", id);
    return control;
}

QTableWidget* QtMainWindow::Table(int id) const
{
    return qobject_cast<QTableWidget*>(Control(id));
}

Ipv4AddressField* QtMainWindow::Field(int id) const
{
    return qobject_cast<Ipv4AddressField*>(Control(id));
}

QComboBox* QtMainWindow::List(int id) const
{
    return qobject_cast<QComboBox*>(Control(id));
}

void QtMainWindow::DeleteAllRows(int table)
{
    Table(table)->setRowCount(0);
}

void QtMainWindow::AppendRow(int table, const std::vector<std::string>& cells)
{
    QTableWidget* widget = Table(table);
    const int row = widget->rowCount();
    widget->insertRow(row);
    for (int column = 0; column < static_cast<int>(cells.size()) && column < widget->columnCount(); ++column) {
        widget->setItem(row, column, new QTableWidgetItem(QString::fromUtf8(cells[column].c_str())));
    }
}

int QtMainWindow::RowCount(int table) const
{
    return Table(table)->rowCount();
}

std::string QtMainWindow::CellText(int table, int row, int column) const
{
    const QTableWidgetItem* item = Table(table)->item(row, column);
    return item != nullptr ? Utf8(item->text()) : std::string();
}

int QtMainWindow::SelectedRow(int table) const
{
    const QList<QTableWidgetItem*> selected = Table(table)->selectedItems();
    return selected.isEmpty() ? kNoRow : selected.first()->row();
}

int QtMainWindow::CurrentRow(int table) const
{
    const int row = Table(table)->currentRow();
    return row >= 0 ? row : kNoRow;
}

void QtMainWindow::SelectRow(int table, int row)
{
    QTableWidget* widget = Table(table);
    if (row < 0 || row >= widget->rowCount()) {
        widget->clearSelection();
        return;
    }
    widget->selectRow(row);
    widget->scrollToItem(widget->item(row, 0));
}

void QtMainWindow::ShowSortOrder(int table, SortOrder order)
{
    QHeaderView* header = Table(table)->horizontalHeader();
    header->setSortIndicatorShown(order.column != kNoColumn);
    header->setSortIndicator(order.column, order.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void QtMainWindow::SetCellTip(int table, int row, int column, const std::string& tip)
{
    if (QTableWidgetItem* item = Table(table)->item(row, column)) item->setToolTip(QString::fromUtf8(tip.c_str()));
}

void QtMainWindow::CopyText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.c_str()));
}

void QtMainWindow::SetAddress(int field, uint32_t address)
{
    Field(field)->SetAddress(address);
}

void QtMainWindow::BlankAddress(int field)
{
    Field(field)->Clear();
}

bool QtMainWindow::IsAddressBlank(int field) const
{
    return Field(field)->IsBlank();
}

void QtMainWindow::AddressParts(int field, int (&parts)[4]) const
{
    Field(field)->Parts(parts);
}

void QtMainWindow::FocusAddressPart(int field, int part)
{
    parkedFocus_ = {};
    Field(field)->FocusPart(part);
}

void QtMainWindow::SetItems(int list, const std::vector<std::string>& items)
{
    QComboBox* choice = List(list);
    choice->clear();
    // Letters and share paths: shown as they are, never looked up.
    for (const std::string& item : items) choice->addItem(QString::fromStdString(item));
    choice->setCurrentIndex(kNoItem);
}

int QtMainWindow::ItemCount(int list) const
{
    return List(list)->count();
}

std::string QtMainWindow::ItemText(int list, int index) const
{
    return ItemKey(List(list), index);
}

int QtMainWindow::ChosenItem(int list) const
{
    return List(list)->currentIndex();
}

void QtMainWindow::ChooseItem(int list, int index)
{
    List(list)->setCurrentIndex(index);
}

// A control disabled while it has the focus, as Refresh is while its own
// search runs, sends the focus on to the next control; it gets it back when
// enabled again, unless the program has put the focus elsewhere meanwhile.
// Without that, a second Space would press whatever came next.
void QtMainWindow::SetEnabled(int control, bool enabled)
{
    QWidget* widget = Control(control);
    const bool hadFocus = focusWidget() == widget;
    widget->setEnabled(enabled);
    if (!enabled && hadFocus) {
        parkedFocus_ = {control, focusWidget()};
    } else if (enabled && parkedFocus_.control == control) {
        if (focusWidget() == parkedFocus_.heldBy) widget->setFocus(Qt::OtherFocusReason);
        parkedFocus_ = {};
    }
}

bool QtMainWindow::IsEnabled(int control) const
{
    return Control(control)->isEnabled();
}

void QtMainWindow::Focus(int control)
{
    parkedFocus_ = {};
    Control(control)->setFocus(Qt::OtherFocusReason);
}

void QtMainWindow::SetBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void QtMainWindow::SayLine(const QString& text)
{
    if (progressText->isHidden() || progressText->text() != text) spokenNotice->Say(text);
}

void QtMainWindow::ShowProgress(const std::string& text, int64_t expectedMilliseconds)
{
    SayLine(QString::fromUtf8(text.c_str()));
    progressText->setText(QString::fromUtf8(text.c_str()));
    progressBar->setValue(0);
    progressExpected_ = std::max<int64_t>(1, expectedMilliseconds);
    progressStarted_.start();
    progressText->show();
    progressBar->show();
    progressTimer_->start();
}

void QtMainWindow::EndProgress()
{
    progressTimer_->stop();
    progressText->hide();
    progressBar->hide();
}

void QtMainWindow::ShowNotice(const std::string& text)
{
    progressTimer_->stop();
    progressBar->hide();
    SayLine(QString::fromUtf8(text.c_str()));
    progressText->setText(QString::fromUtf8(text.c_str()));
    progressText->show();
}

void QtMainWindow::Announce(const std::string& text)
{
    spokenNotice->Say(QString::fromUtf8(text.c_str()));
}

void QtMainWindow::EndWindow(bool accepted)
{
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

// --- the window's events ----------------------------------------------------

// A close request from the title bar closes the endpoints; the device list
// is left to the end of the process.
void QtMainWindow::closeEvent(QCloseEvent* event)
{
    // While an exchange runs the window paints but takes no orders, and a
    // close would pull the endpoints from under it.
    if (busyDepth_ > 0) {
        event->ignore();
        return;
    }
    if (dialog_ != nullptr) dialog_->Close();
    QDialog::closeEvent(event);
}

// Enter presses the focused push button and does nothing anywhere else: the
// window has no OK button, and ending it from a field lost a half-typed
// address. Esc ends it as Cancel, without the Exit or close steps.
void QtMainWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The classic list sends one click notice per click with the left button,
// for the row under the press, when the button comes up over the list: a
// double-click is one click and a double-click notice, a press dragged off
// the list is no click, and the right button sends no click at all.
bool QtMainWindow::TableClickEnds(QEvent* event)
{
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        tablePressed_ = true;
        pressedRow_ = deviceTable->indexAt(mouse->position().toPoint()).row();
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        tablePressed_ = false;
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease || !tablePressed_) return false;
    tablePressed_ = false;
    return deviceTable->viewport()->rect().contains(mouse->position().toPoint());
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouseButton =
        type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    // The right button selects nothing: the context menu acts on the row
    // the boxes show, which a click chose.
    if (mouseButton && static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton) return true;
    if (watched == deviceTable->viewport() && mouseButton && TableClickEnds(event)) {
        // The row under the press, whatever a drag did to the selection; a
        // press below the last row leaves none selected.
        if (pressedRow_ < 0) {
            deviceTable->clearSelection();
        } else {
            deviceTable->selectRow(pressedRow_);
        }
        Route(kDeviceTable, ControlEvent::Clicked);
    }
    return QDialog::eventFilter(watched, event);
}
