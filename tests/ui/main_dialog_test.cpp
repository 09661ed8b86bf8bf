// The real main window over the real protocol code, with a scripted LAN
// underneath and drive letters laid out by the test.

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "app/table_columns.h"
#include "drives/drive_inventory.h"
#include "platform/translations.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"
#include "tests/fakes/device_replies.h"
#include "tests/fakes/fake_lan.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "ui/lumora_app.h"
#include "ui/main_dialog.h"
#include "ui/qt/about_dialog.h"
#include "ui/qt/drive_in_use_dialog.h"
#include "ui/qt/ipv4_address_field.h"
#include "ui/qt/login_dialog.h"
#include "ui/qt/painting_waits.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_main_window.h"

namespace {

struct RecordedBox {
    QString text, caption;
    MessageIcon icon;
};

// Records the message boxes; the About box is the real one.
// What a right-button press on a place opened.
enum class MouseMenu { None, WithoutCopy, CopyTaken };

class RecordingMessages final : public QtDialogServices {
public:
    RecordingMessages() : QtDialogServices(nullptr) {}
    void ShowMessage(const char* text, const char* caption, MessageIcon icon) override
    {
        boxes.push_back({QString::fromUtf8(text), QString::fromUtf8(caption), icon});
    }
    std::vector<RecordedBox> boxes;
};

QStringList RowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        texts << (item != nullptr ? item->text() : QString());
    }
    return texts;
}

QStringList Items(const QComboBox* choice)
{
    QStringList items;
    for (int i = 0; i < choice->count(); ++i) items << choice->itemText(i);
    return items;
}

// Types each character into whichever widget has the focus at that moment.
void Type(const char* keys)
{
    for (const char* c = keys; *c != '\0'; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
}

// How a press of Return, keypad Enter or Esc comes: the first, or one
// repeated while the key is held, marked as such by the window system or, as
// an X server sends it, as a release and a press of the same millisecond.
enum class Press { First, Repeated, RepeatedAsX };

void SendKey(QWidget* target, Qt::Key key, Press press)
{
    static ulong now = 1000;
    now += 40;
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    const QString text = key == Qt::Key_Escape ? QString(QChar(0x1b)) : QString("\r");
    const auto send = [&](QEvent::Type type, ulong at, bool repeated) {
        QKeyEvent event(type, key, modifiers, text, repeated);
        event.setTimestamp(at);
        QApplication::sendEvent(target, &event);
    };
    if (press == Press::RepeatedAsX) send(QEvent::KeyRelease, now, false);
    send(QEvent::KeyPress, now, press == Press::Repeated);
    if (press != Press::RepeatedAsX) send(QEvent::KeyRelease, now + 10, press == Press::Repeated);
}

// Where a key typed into `window` goes.
QWidget* KeyTarget(QWidget* window)
{
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

QString FieldText(const Ipv4AddressField* field)
{
    if (field->IsBlank()) return "blank";
    const uint32_t a = field->Address();
    return QString("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 0xFF).arg((a >> 8) & 0xFF).arg(a & 0xFF);
}

// The application's front-end over the scripted LAN: the real window with
// the boxes recorded, and no look of its own.
class ScriptedFrontEnd final : public FrontEnd {
public:
    ScriptedFrontEnd(FakeLan& lan, DialogServices& dialogs) : lan_(lan), dialogs_(dialogs) {}
    ProtocolServices WindowProtocolServices(const ProtocolServices& /*system*/) override
    {
        return {&lan_, &lan_, &lan_};
    }
    MainWindowHost& CreateMainWindow() override
    {
        window = std::make_unique<QtMainWindow>();
        window->SetDialogs(dialogs_);
        return *window;
    }
    void ApplyLook() override {}

    std::unique_ptr<QtMainWindow> window;

private:
    FakeLan& lan_;
    DialogServices& dialogs_;
};

} // namespace

class MainDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LumoraSession> session;
    std::unique_ptr<FakeLan> lan;
    std::vector<ScriptedDevice> devices;
    FakeNetworkDrives drives;
    FakeSystemFacts facts;
    MemorySettings settings;
    MemorySecrets secrets;
    RecordingMessages messages;
    std::unique_ptr<QtMainWindow> window;
    std::unique_ptr<MainDialog> dialog;
    size_t driveCallsAtFirstSend = 0;
    bool sent = false;

    void Start()
    {
        lan->Install(*session);
        OpenEndpoints(*session);
        Attach(*lan, devices);
        auto devicesSend = lan->onSend;
        lan->onSend = [this, devicesSend](const FakeLan::SentDatagram& datagram) {
            if (!sent) driveCallsAtFirstSend = drives.calls.size();
            sent = true;
            if (devicesSend) devicesSend(datagram);
        };
        window = std::make_unique<QtMainWindow>();
        window->SetDialogs(messages);
        dialog = std::make_unique<MainDialog>(*window, messages, DesktopServices{drives, facts, settings, secrets},
                                              *session);
        window->Attach(*dialog);
        dialog->Initialise();
        window->show();
    }

    void ClickRow(int row)
    {
        QTableWidget* table = window->deviceTable;
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The name of the control that has the focus: an address field for any of its parts.
    QString FocusedControl() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return "none";
        if (auto* field = qobject_cast<Ipv4AddressField*>(focus->parentWidget())) return field->objectName();
        return focus->objectName();
    }

    void ShowActive()
    {
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    const ScriptedDevice& Device(const char* name) const
    {
        for (const auto& d : devices) {
            if (d.profile.name == name) return d;
        }
        throw std::logic_error(name);
    }

private slots:
    void init()
    {
        session = std::make_unique<LumoraSession>();
        lan = std::make_unique<FakeLan>(std::vector<std::string>{"192.168.0.10", "10.0.0.5"});
        devices.assign(2, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        devices[0].answers = {{3, "public:backup:media:other"}, {19, "1"}};
        devices[1].profile.name = "NAS-FAR";
        devices[1].profile.ipv4 = {192, 168, 0, 40};
        devices[1].profile.hwAddress[5] = 0x40;
        devices[1].profile.dhcpFlag = '1';
        devices[1].profile.gateway = "0.0.0.0";
        devices[1].profile.netmask = "255.255.0.0";
        devices[1].reachableFrom = {1};
        devices[1].answers = {{3, "far"}};
        drives = FakeNetworkDrives();
        drives.letters['C'] = {kDriveFixed, "", true};
        drives.letters['D'] = {kDriveCdRom, "", true};
        drives.letters['E'] = {kDriveRemovable, "", true};
        drives.letters['F'] = {kDriveRamDisk, "", true};
        drives.Map('Y', "\\\\NAS-OFFICE\\public");
        drives.Map('X', "\\\\192.168.0.32\\BACKUP");
        drives.Map('M', "\\\\nas-office\\media");
        drives.Map('G', "\\\\NAS-OFFICE\\MEDIA");
        drives.Map('K', "\\\\NAS-OFFICE\\other\\sub");
        drives.letters['W'] = {kDriveRemote, "\\\\gone\\share", false};
        messages.boxes.clear();
        sent = false;
    }

    void cleanup()
    {
        window.reset();
        dialog.reset();
        session.reset();
        lan.reset();
    }

    void startUpFillsTheDriveBoxThenTheDeviceTable()
    {
        Start();
        // Every drive letter was read before the first discovery request left.
        QVERIFY(sent);
        QCOMPARE(drives.calls.front(), std::string("get-connection Z"));
        QVERIFY(driveCallsAtFirstSend >= 52);
        QCOMPARE(driveCallsAtFirstSend, drives.calls.size());
        QCOMPARE(window->deviceTable->rowCount(), 2);
        QCOMPARE(RowTexts(window->deviceTable, 0),
                 QStringList({"NAS-OFFICE", "192.168.0.32", "255.255.255.0", "192.168.0.1"}));
        QCOMPARE(RowTexts(window->deviceTable, 1), QStringList({"NAS-FAR", "192.168.0.40", "255.255.0.0", "0.0.0.0"}));
        QCOMPARE(dialog->deviceSelected, 0);
        QVERIFY(window->addressField->IsBlank());
        QCOMPARE(window->dhcpChoice->currentIndex(), -1);
        QCOMPARE(Items(window->dhcpChoice), QStringList({"Disable", "Enable"}));
        QVERIFY(window->connectButton->isEnabled());
        QCOMPARE(window->windowTitle(), QString("Varnel Lumora Utility"));
        // Each column as the tables' description has it.
        const std::pair<int, QTableWidget*> tables[] = {{kDeviceTable, window->deviceTable},
                                                        {kVolumeTable, window->volumeTable}};
        for (const auto& [id, table] : tables) {
            const std::vector<ColumnLook> columns = ColumnsOf(id);
            QCOMPARE(table->columnCount(), static_cast<int>(columns.size()));
            for (int i = 0; i < table->columnCount(); ++i) {
                QCOMPARE(table->horizontalHeaderItem(i)->text(), QString::fromUtf8(Translate(columns[i].title)));
                QCOMPARE(table->columnWidth(i), columns[i].width);
            }
        }
        QVERIFY(messages.boxes.empty());
    }

    // The application shows the window before it discovers: on screen in its
    // start state, busy, with the progress line, when the first request
    // leaves; filled, with the focus on the table, when its run begins.
    void theApplicationShowsTheWindowBusyBeforeTheFirstRequest()
    {
        Attach(*lan, devices);
        ScriptedFrontEnd frontEnd(*lan, messages);
        struct Seen {
            bool shown = false, progressShown = false, busy = false;
            int rows = -1;
            QString progress;
        } atFirstSend, atRun;
        const auto look = [&frontEnd](Seen& seen) {
            const QtMainWindow& w = *frontEnd.window;
            seen = {w.isVisible(), w.progressBar->isVisible() && w.progressText->isVisible(),
                    QApplication::overrideCursor() != nullptr, w.deviceTable->rowCount(), w.progressText->text()};
        };
        auto devicesHear = lan->onSend;
        lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
            if (!sent) look(atFirstSend);
            sent = true;
            devicesHear(datagram);
        };
        bool focusOnTable = false;
        QTimer::singleShot(0, [&] {
            look(atRun);
            focusOnTable = frontEnd.window->focusWidget() == frontEnd.window->deviceTable;
            frontEnd.window->reject();
        });
        QCOMPARE(LumoraApp().Run(frontEnd, DesktopServices{drives, facts, settings, secrets}), 0);

        QVERIFY(sent);
        QVERIFY(atFirstSend.shown);
        QVERIFY(atFirstSend.progressShown);
        QVERIFY(atFirstSend.busy);
        QCOMPARE(atFirstSend.rows, 0);
        QCOMPARE(atFirstSend.progress, QString("Searching through 192.168.0.10 and 10.0.0.5\u2026"));
        QVERIFY(atRun.shown);
        QVERIFY(!atRun.progressShown);
        QVERIFY(!atRun.busy);
        QCOMPARE(atRun.rows, 2);
        QVERIFY(focusOnTable);
        QVERIFY(messages.boxes.empty());
    }

    void configurationGoesToTheWebInterface()
    {
        // No probe is given to this window: no device's web server is reached.
        Start();
        ClickRow(0);
        QTest::mouseClick(window->configButton, Qt::LeftButton);
        QCOMPARE(int(messages.boxes.size()), 1);
        QCOMPARE(messages.boxes[0].text, QString("NAS-OFFICE (192.168.0.32) has no web interface on port 80."));
        QCOMPARE(messages.boxes[0].caption, QString("Warning"));
        QCOMPARE(dialog->deviceSelected, 1);
        QVERIFY(!window->deviceTable->selectedItems().isEmpty());

        // Silent now: gone, and the table is searched again.
        devices[0].reachableFrom = {};
        QTest::mouseClick(window->configButton, Qt::LeftButton);
        QCOMPARE(int(messages.boxes.size()), 2);
        QCOMPARE(messages.boxes[1].text, QString("Device is no longer available."));
        QCOMPARE(dialog->deviceSelected, 0);
        QCOMPARE(window->deviceTable->rowCount(), 1);
        QVERIFY(window->deviceTable->selectedItems().isEmpty());

        QTest::mouseClick(window->configButton, Qt::LeftButton);
        QCOMPARE(int(messages.boxes.size()), 3);
        QCOMPARE(messages.boxes[2].text, QString("Please select a device to configure."));
    }

    void aClickBelowTheRowsOnlyMarksTheTableClicked()
    {
        Start();
        ClickRow(0);
        dialog->deviceSelected = 0;
        const int asked = int(Device("NAS-OFFICE").received.size());
        QTest::mouseClick(window->deviceTable->viewport(), Qt::LeftButton, {},
                          QPoint(20, window->deviceTable->viewport()->height() - 3));
        QCOMPARE(dialog->deviceSelected, 1);
        QVERIFY(window->deviceTable->selectedItems().isEmpty());
        QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.32"));
        QCOMPARE(FieldText(window->addressField), QString("192.168.0.32"));
        QCOMPARE(int(Device("NAS-OFFICE").received.size()), asked);
    }

    // ... and says on the progress line, without its bar, that a firewall
    // may block the answers: a text that fits the line's box.
    void noDeviceLeavesTheTablesEmpty()
    {
        devices.clear();
        Start();
        QCOMPARE(window->deviceTable->rowCount(), 0);
        QCOMPARE(window->volumeTable->rowCount(), 0);
        QVERIFY(messages.boxes.empty());
        QVERIFY(window->progressText->isVisible() && !window->progressBar->isVisible());
        QCOMPARE(window->progressText->text(), QString("No answer: a firewall may block UDP port 13579."));
        const int width = window->progressText->fontMetrics().horizontalAdvance(window->progressText->text());
        QVERIFY2(width <= window->progressText->contentsRect().width(), QByteArray::number(width));
    }

    void aCloseRequestClosesTheEndpointsAndKeepsTheList()
    {
        Start();
        int countAtClose = -1;
        lan->onCleanup = [this, &countAtClose] { countAtClose = session->deviceList.count; };
        QVERIFY(window->close());
        QCOMPARE(countAtClose, 2);
        QCOMPARE(int(lan->closedSockets.size()), 4);
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }

    // Enter ends nothing: wherever the focus is but on a push button, Return
    // and the keypad's Enter leave the window, its boxes, its tables and a
    // half-typed address as they were, and ask the devices nothing. Esc
    // still ends the window as Cancel, without the Exit or close steps.
    void enterLeavesTheWindowOpenAndEscEndsIt()
    {
        Start();
        ShowActive();
        ClickRow(0);
        window->volumeTable->selectRow(1);
        window->addressField->Clear();
        window->addressField->FocusPart(0);
        Type("10.77."); // half an address, the focus in its third part
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->addressField->Part(2)));
        const auto state = [this] {
            QStringList seen;
            for (const Ipv4AddressField* field : {window->addressField, window->netmaskField, window->gatewayField}) {
                seen << field->ShownAddress();
            }
            seen << QString::number(window->deviceTable->currentRow())
                 << QString::number(window->deviceTable->selectedItems().size())
                 << QString::number(window->volumeTable->currentRow())
                 << QString::number(window->driveLetterChoice->currentIndex())
                 << QString::number(window->dhcpChoice->currentIndex()) << QString::number(messages.boxes.size())
                 << QString::number(lan->sent.size()) << QString::number(dialog->deviceSelected);
            return seen;
        };
        const QStringList before = state();
        QCOMPARE(before.mid(0, 3), QStringList({"10.77..", "255.255.255.0", "192.168.0.1"}));

        const struct {
            const char* name;
            QWidget* widget;
        } focused[] = {{"address part 3", window->addressField->Part(2)},
                       {"netmask part 1", window->netmaskField->Part(0)},
                       {"gateway part 4", window->gatewayField->Part(3)},
                       {"device table", window->deviceTable},
                       {"volume table", window->volumeTable},
                       {"drive letters", window->driveLetterChoice},
                       {"DHCP", window->dhcpChoice}};
        for (const auto& control : focused) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                QWidget* const focus = control.widget;
                const QString name = QString(control.name) + (key == Qt::Key_Enter ? ", keypad Enter" : ", Return");
                focus->setFocus();
                SendKey(focus, key, Press::First);
                QVERIFY2(window->isVisible(), qPrintable(name));
                QVERIFY2(focus->hasFocus(), qPrintable(name));
                QCOMPARE(state(), before);
            }
        }
        QVERIFY(lan->closedSockets.empty());

        SendKey(window->deviceTable, Qt::Key_Escape, Press::First);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY2(lan->closedSockets.empty(), "Esc runs no Exit or close steps");
        QCOMPARE(session->deviceList.count, 2);
    }

    // The front-end's own: a repeat landing on a table, a field or a focused
    // button, in the window or a box, does nothing; the first press acts.
    void aHeldReturnEnterOrEscActsOnlyOnce()
    {
        Start();
        QtFrontEnd frontEnd(*qApp);
        int countAtClose = -1;
        lan->onCleanup = [this, &countAtClose] { countAtClose = session->deviceList.count; };
        const struct {
            QWidget* target;
            Qt::Key key;
        } repeats[] = {{window->deviceTable, Qt::Key_Return},
                       {window->deviceTable, Qt::Key_Escape},
                       {window->addressField->Part(1), Qt::Key_Enter},
                       {window->exitButton, Qt::Key_Return}};
        for (const auto& repeat : repeats) {
            repeat.target->setFocus();
            for (Press press : {Press::Repeated, Press::RepeatedAsX}) {
                SendKey(repeat.target, repeat.key, press);
                QVERIFY2(window->isVisible(), qPrintable(repeat.target->objectName()));
            }
        }
        QCOMPARE(countAtClose, -1);

        // Boxes over the window: the repeats leave them open, a first press
        // of Esc closes them (the question's OK, the default, not chosen).
        const std::function<int()> boxes[] = {
            [this] {
                QtDialogServices(window.get())
                    .ShowMessage("Successfully mapped drive.", "Confirm", MessageIcon::Information);
                return 0;
            },
            [this] { return QtDialogServices(window.get()).RunDriveInUseDialog(); },
        };
        for (const auto& open : boxes) {
            bool openAfterRepeats = false;
            QTimer::singleShot(0, this, [&openAfterRepeats] {
                QWidget* box = QApplication::activeModalWidget();
                QVERIFY(box != nullptr);
                for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                    for (Press press : {Press::Repeated, Press::RepeatedAsX}) SendKey(KeyTarget(box), key, press);
                }
                openAfterRepeats = box->isVisible();
                if (openAfterRepeats) SendKey(KeyTarget(box), Qt::Key_Escape, Press::First);
            });
            QCOMPARE(open(), 0);
            QVERIFY(openAfterRepeats);
        }

        // A first press acts, also right after a repeat, and so does the
        // next one: a person's release and press are never one millisecond.
        window->deviceTable->setFocus();
        SendKey(window->deviceTable, Qt::Key_Escape, Press::RepeatedAsX);
        SendKey(window->deviceTable, Qt::Key_Escape, Press::First);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
    }

    // A question that could cost a device its address: Return and Esc both
    // answer No, only Yes chosen is Yes.
    void aQuestionIsAnsweredNoUnlessYesIsChosen()
    {
        Start();
        struct Case {
            std::function<void(QMessageBox*)> answer;
            int expected;
        };
        const Case cases[] = {
            {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 0},
            {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 0},
            {[](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, 1},
        };
        for (const Case& c : cases) {
            QString title;
            QTimer::singleShot(0, this, [&c, &title] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                title = box->windowTitle();
                c.answer(box);
            });
            QCOMPARE(QtDialogServices(window.get()).AskYesNo("Give NAS-OFFICE this address anyway?", "Confirm"),
                     c.expected);
            QCOMPARE(title, QString("Confirm"));
        }
    }

    void enterOnAFocusedButtonPressesIt()
    {
        Start();
        int countAtClose = -1;
        lan->onCleanup = [this, &countAtClose] { countAtClose = session->deviceList.count; };
        window->exitButton->setFocus();
        QTest::keyClick(window->exitButton, Qt::Key_Return);
        QCOMPARE(countAtClose, 0);
    }

    void theFocusIsOnTheDeviceTableAtStartAndAfterAClick()
    {
        Start();
        ShowActive();
        QCOMPARE(FocusedControl(), QString("deviceTable"));
        window->refreshButton->setFocus();
        ClickRow(0);
        QCOMPARE(FocusedControl(), QString("deviceTable"));
    }

    void tabWalksTheTemplatesOrderWithOneStopATableOrField()
    {
        Start();
        ShowActive();
        ClickRow(0); // the volume table gets rows, the buttons stay enabled
        const QStringList order = {"deviceTable",   "refreshButton",    "configButton", "addressField",
                                   "netmaskField",  "gatewayField",     "applyButton",  "volumeTable",
                                   "connectButton", "disconnectButton", "exitButton",   "driveLetterChoice",
                                   "dhcpChoice",    "aboutButton",      "deviceTable"};
        QStringList forward = {FocusedControl()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << FocusedControl();
        }
        QCOMPARE(forward, order);
        QStringList backward = {FocusedControl()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << FocusedControl();
        }
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, order);
        // Tab left the table without moving its selection.
        QCOMPARE(window->deviceTable->selectedItems().first()->row(), 0);

        // Tab from a later part of an address field goes on to the next control.
        window->netmaskField->FocusPart(2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControl(), QString("gatewayField"));
    }

    // Refresh is disabled while its search runs; pressed by keyboard, it has
    // the focus again when the search ends, so a second Space searches again
    // rather than pressing the button after it.
    void aRefreshByKeyboardKeepsTheFocusOnRefresh()
    {
        Start();
        ShowActive();
        ClickRow(0); // Configuration enabled, next in the tab order
        window->refreshButton->setFocus(Qt::TabFocusReason);
        QString focusDuringSearch;
        auto devicesSend = lan->onSend;
        lan->onSend = [this, devicesSend, &focusDuringSearch](const FakeLan::SentDatagram& datagram) {
            if (focusDuringSearch.isEmpty()) focusDuringSearch = FocusedControl();
            devicesSend(datagram);
        };
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QCOMPARE(FocusedControl(), QString("refreshButton"));
            QVERIFY(window->refreshButton->isEnabled());
        }
        QVERIFY(focusDuringSearch != "refreshButton");
        QCOMPARE(int(messages.boxes.size()), 0);
        QCOMPARE(window->deviceTable->rowCount(), 2);
    }

    // Tabbed into, a table has a current row that is not selected yet, the
    // one a screen reader reads: the first Down or Space selects that row,
    // the next Down the row after it.
    void theFirstDownOrSpaceSelectsTheCurrentRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("key");
        QTest::newRow("devices, Down") << "deviceTable" << int(Qt::Key_Down);
        QTest::newRow("devices, Space") << "deviceTable" << int(Qt::Key_Space);
        QTest::newRow("volumes, Down") << "volumeTable" << int(Qt::Key_Down);
        QTest::newRow("volumes, Space") << "volumeTable" << int(Qt::Key_Space);
    }
    void theFirstDownOrSpaceSelectsTheCurrentRow()
    {
        QFETCH(QString, table);
        QFETCH(int, key);
        Start();
        ShowActive();
        const bool devicesTable = table == "deviceTable";
        QTableWidget* target = devicesTable ? window->deviceTable : window->volumeTable;
        if (!devicesTable) ClickRow(0);
        target->clearSelection();
        // From the control before it, as the user comes.
        QWidget* before = devicesTable ? static_cast<QWidget*>(window->aboutButton) : window->applyButton;
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(FocusedControl(), table);
        QCOMPARE(target->currentRow(), 0);
        QVERIFY(target->selectedItems().isEmpty());

        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!target->selectedItems().isEmpty());
        QCOMPARE(target->selectedItems().first()->row(), 0);
        if (devicesTable) {
            QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.32"));
            QCOMPARE(window->volumeTable->item(0, 0)->text(), QString("public"));
        }
        QTest::keyClick(target, Qt::Key_Down);
        QCOMPARE(target->selectedItems().first()->row(), 1);
        if (devicesTable) QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.40"));
    }

    // Tabbed into, with no row selected: the menu the keyboard opens, and
    // Ctrl+C, act on the current row, and select nothing. The menu opens
    // under that row with Copy highlighted, an item a screen reader says.
    void theKeyboardsMenuAndCopyActOnTheCurrentRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("menu");
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
    }
    void theKeyboardsMenuAndCopyActOnTheCurrentRow()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, menu);
        devices[1].latencyMicroseconds = 9000; // NAS-FAR second
        Start();
        ShowActive();
        QTableWidget* table = window->deviceTable;
        window->refreshButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->refreshButton, Qt::Key_Backtab, Qt::ShiftModifier);
        table->setCurrentCell(1, 0, QItemSelectionModel::NoUpdate); // as a table keeps it when its selection goes
        QCOMPARE(FocusedControl(), QString("deviceTable"));
        QCOMPARE(table->currentRow(), 1);
        QVERIFY(table->selectedItems().isEmpty());
        const int asked = int(Device("NAS-FAR").received.size());
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();

        bool offered = false;
        QRect menuBox;
        if (menu) {
            QTimer::singleShot(0, [&offered, &menuBox] {
                auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (shown == nullptr) return;
                menuBox = shown->geometry();
                QAction* copy = shown->actions().value(0);
                offered = copy != nullptr && copy->isEnabled() && shown->activeAction() == copy;
                if (copy != nullptr) copy->trigger();
                shown->close();
            });
        }
        if (key == Qt::Key_Menu) {
            // The window system makes the Menu key a menu request of the
            // focused widget, at wherever the pointer is.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(-50, -50), QPoint(-50, -50));
            QApplication::sendEvent(table, &request);
        } else {
            QTest::keyClick(table, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        if (menu) {
            QVERIFY(offered);
            const QRect row = table->visualItemRect(table->item(1, 0));
            const QPoint under = table->viewport()->mapToGlobal(row.bottomLeft());
            QVERIFY2((menuBox.topLeft() - under).manhattanLength() <= 2,
                     qPrintable(QString("menu at %1,%2, row ends at %3,%4")
                                    .arg(menuBox.x())
                                    .arg(menuBox.y())
                                    .arg(under.x())
                                    .arg(under.y())));
        }
        QCOMPARE(clipboard->text(), QString("NAS-FAR\t192.168.0.40\t255.255.0.0\t0.0.0.0\tEnable\t00:11:22:33:44:40"));
        QVERIFY(table->selectedItems().isEmpty());
        QCOMPARE(int(Device("NAS-FAR").received.size()), asked);
    }

    void theDriveLetterListOpensToItsTemplateHeightAndScrolls()
    {
        Start();
        ShowActive();
        QComboBox* choice = window->driveLetterChoice;
        QVERIFY(choice->count() > 15);
        choice->showPopup();
        QWidget* popup = choice->view()->window();
        QVERIFY(popup->isVisible());
        // 110 dialog units from the top of the closed box, 165 pixels with this font.
        const int openBottom = popup->geometry().bottom() - choice->mapToGlobal(QPoint(0, 0)).y();
        QVERIFY2(openBottom <= 175, qPrintable(QString("open to %1 px").arg(openBottom)));
        QVERIFY2(openBottom >= 120, qPrintable(QString("open to %1 px").arg(openBottom)));
        QVERIFY(choice->view()->verticalScrollBar()->isVisible());
        choice->hidePopup();
    }

    void onlyAWholeLeftClickOnTheTableIsAClick()
    {
        Start();
        QTableWidget* table = window->deviceTable;
        const QPoint row0 = table->visualItemRect(table->item(0, 0)).center();
        const auto asked = [this] { return int(Device("NAS-OFFICE").received.size()); };
        const int atStart = asked();

        // A double-click as the window system delivers it: press, release,
        // double-click, release. One click: the two questions once.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, row0);
        QCOMPARE(asked(), atStart + 2);

        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, row0);
        QCOMPARE(asked(), atStart + 2);

        // A press on a row released off the table is no click.
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(asked(), atStart + 2);

        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0);
        QCOMPARE(asked(), atStart + 4);
    }

    // Asks for the context menu at `at` in `target` as the mouse does, and
    // takes its Copy when it opens; whether a menu opened, and with Copy
    // enabled.
    static MouseMenu CopyByMouseMenu(QWidget* target, QPoint at)
    {
        bool opened = false;
        bool offered = false;
        QTimer::singleShot(0, [&opened, &offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            opened = true;
            offered =
                menu->actions().size() == 1 && menu->actions()[0]->text() == "Copy" && menu->actions()[0]->isEnabled();
            menu->actions()[0]->trigger();
            menu->close();
        });
        QTest::mousePress(target, Qt::RightButton, {}, at);
        QTest::mouseRelease(target, Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &request);
        QCoreApplication::processEvents(); // the look above, when no menu held it
        if (!opened) return MouseMenu::None;
        return offered ? MouseMenu::CopyTaken : MouseMenu::WithoutCopy;
    }

    // Ctrl+C copies the selected row; the mouse's menu copies the row under
    // the pointer, in both tables, and neither selects it nor asks anything
    // of the device. Below the last row, or on the titles, no menu opens.
    void copyFromBothTablesByKeyAndByMenu()
    {
        devices[0].answers = {{3, "public:backup"}, {19, "1"}}; // room below the volumes
        Start();
        ClickRow(0);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        QTest::keyClick(window->deviceTable, Qt::Key_C, Qt::ControlModifier);
        const QString firstDevice = "NAS-OFFICE\t192.168.0.32\t255.255.255.0\t192.168.0.1\tDisable\t00:11:22:33:44:55";
        QCOMPARE(clipboard->text(), firstDevice);

        QTableWidget* volumes = window->volumeTable;
        QTest::mouseClick(volumes->viewport(), Qt::LeftButton, {},
                          volumes->visualItemRect(volumes->item(0, 0)).center());
        QTest::keyClick(volumes, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QString("\\\\NAS-OFFICE\\public\tY:"));

        const QString secondVolume = "\\\\NAS-OFFICE\\" + volumes->item(1, 0)->text() +
                                     (volumes->item(1, 1)->text().isEmpty() ? "" : "\t" + volumes->item(1, 1)->text());
        const struct {
            QTableWidget* table;
            QString secondRow;
        } tables[] = {
            {window->deviceTable, "NAS-FAR\t192.168.0.40\t255.255.0.0\t0.0.0.0\tEnable\t00:11:22:33:44:40"},
            {volumes, secondVolume},
        };
        const size_t asked = Device("NAS-OFFICE").received.size() + Device("NAS-FAR").received.size();
        for (const auto& t : tables) {
            const QString name = t.table->objectName();
            clipboard->clear();
            const QPoint secondRow = t.table->visualItemRect(t.table->item(1, 0)).center();
            QVERIFY2(CopyByMouseMenu(t.table->viewport(), secondRow) == MouseMenu::CopyTaken, qPrintable(name));
            QCOMPARE(clipboard->text(), t.secondRow);
            QCOMPARE(t.table->currentRow(), 0);
            QCOMPARE(t.table->selectedItems().first()->row(), 0);

            clipboard->setText("kept");
            const QRect lastRow = t.table->visualItemRect(t.table->item(t.table->rowCount() - 1, 0));
            const QPoint belowTheRows(lastRow.center().x(), lastRow.bottom() + 6);
            QVERIFY2(t.table->viewport()->rect().contains(belowTheRows), qPrintable(name));
            QVERIFY2(CopyByMouseMenu(t.table->viewport(), belowTheRows) == MouseMenu::None,
                     qPrintable(name + " below the rows"));
            QHeaderView* titles = t.table->horizontalHeader();
            const QPoint onATitle(titles->sectionViewportPosition(0) + 10, titles->height() / 2);
            QVERIFY2(CopyByMouseMenu(titles->viewport(), onATitle) == MouseMenu::None,
                     qPrintable(name + " on a title"));
            QCOMPARE(clipboard->text(), QString("kept"));
            QCOMPARE(t.table->selectedItems().first()->row(), 0);
        }
        QCOMPARE(Device("NAS-OFFICE").received.size() + Device("NAS-FAR").received.size(), asked);
        QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.32"));
    }

    // A click on a column title sorts the rows by it, a second the other
    // way, as the header's indicator shows; the selected device stays
    // selected, is asked nothing, and its boxes stay.
    void aClickOnAColumnTitleSortsTheDevicesAndKeepsTheSelection()
    {
        Start();
        QTableWidget* table = window->deviceTable;
        ClickRow(0);
        QCOMPARE(table->item(0, 0)->text(), QString("NAS-OFFICE"));
        QVERIFY(!table->horizontalHeader()->isSortIndicatorShown());
        const size_t asked = Device("NAS-OFFICE").received.size() + Device("NAS-FAR").received.size();
        const QString netmask = FieldText(window->netmaskField);
        QHeaderView* titles = table->horizontalHeader();
        const auto clickTitle = [titles](int column) {
            const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                            titles->height() / 2);
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
        };
        const struct {
            int column;
            const char* first;
            Qt::SortOrder order;
        } clicks[] = {
            {kNameColumn, "NAS-FAR", Qt::AscendingOrder},
            {kNameColumn, "NAS-OFFICE", Qt::DescendingOrder},
            {kNetmaskColumn, "NAS-FAR", Qt::AscendingOrder}, // 255.255.0.0 first
        };
        for (const auto& click : clicks) {
            clickTitle(click.column);
            QCOMPARE(table->item(0, 0)->text(), QString(click.first));
            QVERIFY(titles->isSortIndicatorShown());
            QCOMPARE(titles->sortIndicatorSection(), click.column);
            QCOMPARE(titles->sortIndicatorOrder(), click.order);
            const int selected = table->selectedItems().first()->row();
            QCOMPARE(table->item(selected, kNameColumn)->text(), QString("NAS-OFFICE"));
            QCOMPARE(table->currentRow(), selected);
            QCOMPARE(table->selectedItems().size(), table->columnCount());
        }
        QCOMPARE(Device("NAS-OFFICE").received.size() + Device("NAS-FAR").received.size(), asked);
        QCOMPARE(FieldText(window->netmaskField), netmask);
        QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.32"));

        // The rows stand for their devices: a click on the first is NAS-FAR's.
        ClickRow(0);
        QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.40"));
        window->refreshButton->click();
        QCOMPARE(table->item(0, 0)->text(), QString("NAS-FAR"));
        QCOMPARE(titles->sortIndicatorSection(), int(kNetmaskColumn));
    }

    void aRowReachedByKeyIsSelectedAsAClickSelectsIt()
    {
        Start();
        QTableWidget* table = window->deviceTable;
        const auto questions = [this](const char* name) {
            const ScriptedDevice& device = Device(name);
            return int(std::count_if(device.received.begin(), device.received.end(), [&device](const Bytes& d) {
                return d.size() > 21 && d[0] == 3 &&
                       std::equal(device.profile.ipv4.begin(), device.profile.ipv4.end(), d.begin() + 17);
            }));
        };
        ClickRow(0);
        struct KeyStep {
            int key; // a Qt::Key, or a character typed
            int row;
            bool moves;
        };
        // 'n' is type-ahead: the next row whose name starts so.
        const KeyStep steps[] = {
            {Qt::Key_Down, 1, true}, {Qt::Key_Up, 0, true},       {Qt::Key_End, 1, true},
            {Qt::Key_Home, 0, true}, {Qt::Key_PageDown, 1, true}, {Qt::Key_PageUp, 0, true},
            {'n', 1, true},          {Qt::Key_Down, 1, false},    {Qt::Key_Right, 1, false},
        };
        const struct {
            const char* name;
            const char* ip;
            const char* volume;
        } shown[] = {{"NAS-OFFICE", "192.168.0.32", "public"}, {"NAS-FAR", "192.168.0.40", "far"}};
        for (const KeyStep& step : steps) {
            const QString trace = QString("key %1 to row %2").arg(step.key).arg(step.row);
            const int before[] = {questions("NAS-OFFICE"), questions("NAS-FAR")};
            dialog->deviceSelected = 0;
            if (step.key < 0x80) {
                QTest::keyClick(table, char(step.key));
            } else {
                QTest::keyClick(table, Qt::Key(step.key));
            }
            QVERIFY2(table->selectedItems().size() == 4 && table->selectedItems().first()->row() == step.row,
                     qPrintable(trace));
            // Once per press: both questions once to the device highlighted, none to the other.
            QCOMPARE(questions(shown[step.row].name) - before[step.row], step.moves ? 2 : 0);
            QCOMPARE(questions(shown[1 - step.row].name) - before[1 - step.row], 0);
            QCOMPARE(dialog->deviceSelected, step.moves ? 1 : 0);
            QCOMPARE(QString(session->selectionContext.deviceAddress), QString(shown[step.row].ip));
            QCOMPARE(QString(session->selectionContext.shareHost), QString(shown[step.row].ip));
            QCOMPARE(FieldText(window->addressField), QString(shown[step.row].ip));
            QCOMPARE(window->volumeTable->item(0, 0)->text(), QString(shown[step.row].volume));
        }

        // What the program moves itself is no choice of the user's.
        const int asked = questions("NAS-OFFICE") + questions("NAS-FAR");
        table->selectRow(0);
        table->setCurrentCell(0, 0);
        QCOMPARE(QString(session->selectionContext.deviceAddress), QString("192.168.0.40"));
        QTest::mouseClick(window->refreshButton, Qt::LeftButton);
        QCOMPARE(dialog->deviceSelected, 0);
        QCOMPARE(questions("NAS-OFFICE") + questions("NAS-FAR"), asked);
        QCOMPARE(window->volumeTable->rowCount(), 0);
    }

    void theAddressFieldKeepsTheClassicKeyboardHabits()
    {
        Ipv4AddressField field;
        field.show();
        QApplication::setActiveWindow(&field);
        QVERIFY(QTest::qWaitForWindowActive(&field));
        QVERIFY(field.IsBlank());
        QCOMPARE(field.Address(), 0u);
        field.FocusPart(0);
        Type("192");  // a full part moves on
        Type("168."); // so does "."
        Type("x7");   // digits only
        Type(".1");
        QCOMPARE(FieldText(&field), QString("192.168.7.1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field.Part(3)));

        // Backspace at the start of a part moves back into the one before.
        QTest::keyClick(field.Part(3), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field.Part(2)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(FieldText(&field), QString("192.168.0.0"));

        // Empty parts read as 0; a part above 255 becomes 255.
        field.Clear();
        field.FocusPart(1);
        Type("300");
        QCOMPARE(FieldText(&field), QString("0.255.0.0"));
        field.SetAddress(0x0A000001);
        QCOMPARE(field.Part(0)->text(), QString("10"));
        QCOMPARE(field.Address(), 0x0A000001u);
        int parts[4];
        field.Part(2)->clear();
        field.Parts(parts);
        QCOMPARE(parts[2], 0);
        QVERIFY(!field.IsBlank());
    }

    // A whole address pasted into any part fills all four, the focus at its
    // end, by the keys or the part's menu; any other text goes into the part
    // as ever, which takes digits only, three at most.
    void aWholeAddressPastedIntoAnyPartFillsTheField()
    {
        Ipv4AddressField field;
        field.show();
        QApplication::setActiveWindow(&field);
        QVERIFY(QTest::qWaitForWindowActive(&field));
        enum class Way { CtrlV, ShiftInsert, Menu };
        const struct {
            int part;
            const char* pasted;
            Way way;
            QString after;
            int focusAfter;
        } cases[] = {
            {0, "10.77.2.40", Way::CtrlV, "10.77.2.40", 3},
            {2, " 10.77.2.40\n", Way::CtrlV, "10.77.2.40", 3},
            {2, "010.077.002.040", Way::ShiftInsert, "10.77.2.40", 3},
            {1, "10.77.2.40", Way::Menu, "10.77.2.40", 3},
            {2, "10.77.2", Way::CtrlV, "192.168.1.7", 2},
            {2, "10.77.2.40.5", Way::Menu, "192.168.1.7", 2},
            {2, "a.b.c.d", Way::CtrlV, "192.168.1.7", 2},
            {2, "12", Way::CtrlV, "192.168.12.7", 2},
            {2, "12", Way::Menu, "192.168.12.7", 2},
        };
        for (const auto& c : cases) {
            const QString name = QString("\"%1\" into part %2").arg(c.pasted).arg(c.part + 1);
            field.SetAddress(0xC0A80107);
            field.FocusPart(c.part); // its text selected, which the paste replaces
            QGuiApplication::clipboard()->setText(c.pasted);
            QLineEdit* part = field.Part(c.part);
            if (c.way == Way::Menu) {
                bool offered = false;
                QTimer::singleShot(0, [&offered] {
                    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (shown == nullptr) return;
                    for (QAction* paste : shown->actions()) {
                        if (!paste->text().startsWith("&Paste")) continue;
                        offered = paste->isEnabled();
                        paste->trigger();
                    }
                    shown->close();
                });
                QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), part->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(part, &request);
                QVERIFY2(offered, qPrintable(name));
                QApplication::setActiveWindow(&field); // offscreen, the closed menu leaves none active
            } else if (c.way == Way::CtrlV) {
                QTest::keyClick(part, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(part, Qt::Key_Insert, Qt::ShiftModifier);
            }
            QVERIFY2(field.ShownAddress() == c.after, qPrintable(name + ": " + field.ShownAddress()));
            QVERIFY2(field.focusWidget() == field.Part(c.focusAfter), qPrintable(name));
        }
    }

    void theLoginDialogInItsTwoModes()
    {
        struct ModeCase {
            LoginRequest request;
            bool enabled = false;
        };
        const ModeCase cases[] = {{{"admin", false}, false}, {{"", true}, true}};
        for (const ModeCase& c : cases) {
            LoginDialog login(c.request);
            QCOMPARE(login.windowTitle(), QString("Login"));
            QCOMPARE(login.userNameEdit->text(), QString::fromUtf8(c.request.userName));
            QCOMPARE(login.userNameEdit->isEnabled(), c.enabled);
            QCOMPARE(login.passwordEdit->echoMode(), QLineEdit::Password);
            QCOMPARE(login.passwordEdit->text(), QString());
            QCOMPARE(login.userNameEdit->maxLength(), 16);
            QCOMPARE(login.passwordEdit->maxLength(), 16);
            QVERIFY(login.findChild<QPushButton*>("okButton")->isDefault());
            QStringList labels;
            for (const QLabel* label : login.findChildren<QLabel*>()) labels << label->text();
            labels.sort();
            QCOMPARE(labels, QStringList({"Password :", "User name :"}));
        }

        // Enter in the password edit is OK; what was typed comes back, cut to 16.
        LoginDialog login({"", true});
        login.show();
        QApplication::setActiveWindow(&login);
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.userNameEdit->setText("alice");
        login.passwordEdit->setFocus();
        QTest::keyClicks(login.passwordEdit, "0123456789abcdefOVER");
        QTest::keyClick(login.passwordEdit, Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        LoginAnswer answer{};
        login.Read(answer);
        QCOMPARE(QString(answer.userName), QString("alice"));
        QCOMPARE(QString(answer.password), QString("0123456789abcdef"));
    }

    void theDriveInUseDialogAsksWithOkAsTheDefault()
    {
        DriveInUseDialog question;
        QCOMPARE(question.windowTitle(), QString());
        QVERIFY(!(question.windowFlags() & Qt::WindowSystemMenuHint));
        QStringList labels;
        for (const QLabel* label : question.findChildren<QLabel*>()) labels << label->text();
        labels.sort();
        QCOMPARE(labels,
                 QStringList({"Do you still want to use this drive letter?", "The drive letter has been used."}));
        QVERIFY(question.findChild<QPushButton*>("okButton")->isDefault());
        QTimer::singleShot(0, &question, [&question] { QTest::keyClick(&question, Qt::Key_Return); });
        QCOMPARE(question.exec(), int(QDialog::Accepted));
        QTimer::singleShot(0, &question, [&question] {
            QTest::mouseClick(question.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        QCOMPARE(question.exec(), int(QDialog::Rejected));
    }

    void onlyTheUsersChoiceOfDhcpChangesTheFields()
    {
        Start();
        ClickRow(0); // the click chooses "Disable" from code
        QVERIFY(window->addressField->isEnabled());
        window->dhcpChoice->setCurrentIndex(1); // from code: no change notice
        QVERIFY(window->addressField->isEnabled());
        emit window->dhcpChoice->activated(1); // as the user's choice arrives
        QVERIFY(!window->addressField->isEnabled() && !window->netmaskField->isEnabled() &&
                !window->gatewayField->isEnabled());
    }

    // The focused part loses the focus while the field is torn down, and
    // finishes its editing then; the field must be past answering it.
    void aFieldDestroyedInTheMiddleOfAnEditLeavesItsPartsAlone()
    {
        auto* field = new Ipv4AddressField;
        field->show();
        QApplication::setActiveWindow(field);
        QVERIFY(QTest::qWaitForWindowActive(field));
        field->FocusPart(1);
        Type("99");
        QTest::keyClick(field->Part(1), Qt::Key_Home);
        Type("9"); // not at the end: "999" waits for the editing to finish
        QCOMPARE(field->Part(1)->text(), QString("999"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field->Part(1)));

        QStringList changes;
        connect(field->Part(1), &QLineEdit::textChanged, [&changes](const QString& text) { changes << text; });
        delete field;
        QCOMPARE(changes, QStringList());
    }

    // That they deliver no input is seen in the lab, with a real display's
    // input queue: key clicks here bypass it.
    void theWindowsWaitsPaintAndRunTimers()
    {
        bool timerRan = false;
        QTimer::singleShot(5, [&timerRan] { timerRan = true; });
        PaintingClock clock;
        QElapsedTimer slept;
        slept.start();
        clock.SleepMilliseconds(60);
        QVERIFY(slept.elapsed() >= 55);
        QVERIFY(timerRan);

        // A wait for datagrams serves what is due first.
        bool dueRan = false;
        QTimer::singleShot(0, [&dueRan] { dueRan = true; });
        PaintingSocketLayer sockets(*lan);
        sockets.WaitReadable(kNoSocket, 10'000);
        QVERIFY(dueRan);
    }

    void theProgressLineShowsWhileTheWindowWaitsAndACloseWaitsForTheEnd()
    {
        Start();
        QVERIFY(!window->progressText->isVisible() && !window->progressBar->isVisible());
        window->SetBusy(true);
        window->ShowProgress("Waiting for the device's answer\u2026", 200);
        QVERIFY(window->progressText->isVisible() && window->progressBar->isVisible());
        QCOMPARE(window->progressText->text(), QString::fromUtf8("Waiting for the device's answer\u2026"));
        QTRY_VERIFY(window->progressBar->value() > 0);
        QVERIFY2(!window->close(), "no close in the middle of an exchange");
        QVERIFY(lan->closedSockets.empty());
        window->EndProgress();
        window->SetBusy(false);
        QVERIFY(!window->progressText->isVisible() && !window->progressBar->isVisible());
        QVERIFY(window->close());
        QCOMPARE(int(lan->closedSockets.size()), 4);
    }

    void theAboutBoxNamesTheProgramAndItsVersion()
    {
        Start();
        QStringList texts;
        QTimer::singleShot(0, this, [&texts] {
            auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
            QVERIFY(about != nullptr);
            texts << about->windowTitle();
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) texts << label->text();
            }
            QVERIFY(!about->findChildren<QLabel*>().isEmpty());
            QTest::mouseClick(about->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        });
        QTest::mouseClick(window->aboutButton, Qt::LeftButton);
        texts.sort();
        QCOMPARE(texts, QStringList({"Varnel Lumora Utility", "Varnel Lumora Utility", "Version : 4.8.0.0"}));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MainDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_dialog_test.moc"
