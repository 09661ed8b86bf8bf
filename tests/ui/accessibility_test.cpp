// What a screen reader finds in the Qt windows, read through Qt's own
// accessibility interfaces (no bus): every control that takes the focus
// named, with the right role, tied to its label; the progress spoken; the
// lists and the address fields saying their values. (That a change is
// told is seen only with a screen reader: offscreen, Qt drops the events
// before any update handler.)

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <utility>

#include "ui/qt/app_look.h"
#include "ui/qt/drive_in_use_dialog.h"
#include "ui/qt/focus_frame_style.h"
#include "ui/qt/ipv4_address_field.h"
#include "ui/qt/login_dialog.h"
#include "ui/qt/qt_main_window.h"
#include "tests/ui/colour_contrast.h"

namespace {

QString Said(QObject* object, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(text) : QString("(no interface)");
}

QAccessible::Role RoleOf(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->role() : QAccessible::NoRole;
}

// The texts of the labels a control is labelled by.
QStringList LabelsOf(QObject* object)
{
    QStringList labels;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr) return labels;
    for (const auto& [other, relation] : face->relations(QAccessible::Label)) labels << other->text(QAccessible::Name);
    return labels;
}

// Every widget of `window` that the keyboard can reach, and what it says.
QStringList UnnamedFocusable(QWidget* window)
{
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr) continue;
        if (qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr) continue; // a table's viewport
        if (Said(widget).trimmed().isEmpty())
            unnamed << widget->metaObject()->className() + (":" + widget->objectName());
    }
    return unnamed;
}

// The text a screen reader reads through the text interface, whole.
QString TextOf(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    QAccessibleTextInterface* text = face != nullptr ? face->textInterface() : nullptr;
    return text != nullptr ? text->text(0, text->characterCount()) : QString("(no text)");
}

// Whether the focus frame runs round the edge of `image`, two pixels wide.
bool FramedForFocus(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    for (const QPoint p : {QPoint(0, h / 2), QPoint(1, h / 2), QPoint(w - 1, h / 2), QPoint(w - 2, h / 2),
                           QPoint(w / 2, 0), QPoint(w / 2, 1), QPoint(w / 2, h - 1), QPoint(w / 2, h - 2)}) {
        if (image.pixelColor(p) != kFocusFrameColour) return false;
    }
    return true;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Interfaces are made only for a session that has a screen reader.
        QAccessible::setActive(true);
    }

    void everyControlOfTheMainWindowIsNamedWithItsRole()
    {
        QtMainWindow window;
        window.show();
        struct Expected {
            QWidget* widget;
            QString name;
            QAccessible::Role role;
            QString label;
        };
        const Expected expected[] = {
            {window.deviceTable, "Network Storage Device", QAccessible::Table, ""},
            {window.refreshButton, "Refresh", QAccessible::Button, ""},
            {window.configButton, "Configuration", QAccessible::Button, ""},
            {window.addressField->Part(0), "IP address, part 1 of 4", QAccessible::EditableText, ""},
            {window.addressField->Part(3), "IP address, part 4 of 4", QAccessible::EditableText, ""},
            {window.addressField, "IP address", QAccessible::Grouping, "I P :"},
            {window.netmaskField->Part(1), "Netmask, part 2 of 4", QAccessible::EditableText, ""},
            {window.gatewayField, "Gateway", QAccessible::Grouping, "Gateway :"},
            {window.volumeTable, "Drive Mapping volumes", QAccessible::Table, ""},
            {window.driveLetterChoice, "Available Drive Letters", QAccessible::ComboBox, "Available Drive Letters :"},
            {window.dhcpChoice, "Receive DHCP", QAccessible::ComboBox, "Receive DHCP :"},
            {window.progressBar, "Progress", QAccessible::ProgressBar, ""},
            {window.exitButton, "Exit", QAccessible::Button, ""},
        };
        for (const Expected& e : expected) {
            QCOMPARE(Said(e.widget), e.name);
            QCOMPARE(RoleOf(e.widget), e.role);
            if (!e.label.isEmpty()) QCOMPARE(LabelsOf(e.widget), QStringList{e.label});
        }
        QCOMPARE(Said(window.configButton, QAccessible::Description),
                 QString("Opens the device's web interface in the browser"));
        QCOMPARE(UnnamedFocusable(&window), QStringList());
    }

    void theDialogsNameTheirFieldsAndButtons()
    {
        char user[] = "admin";
        LoginDialog login({user, false, "Administrator login for the device NAS-OFFICE (192.168.0.32)"});
        QCOMPARE(Said(&login, QAccessible::Description),
                 QString("Administrator login for the device NAS-OFFICE (192.168.0.32)"));
        QCOMPARE(RoleOf(&login), QAccessible::Dialog);
        QCOMPARE(Said(login.userNameEdit), QString("User name"));
        QCOMPARE(Said(login.passwordEdit), QString("Password"));
        QCOMPARE(LabelsOf(login.passwordEdit), QStringList{"Password :"});
        QCOMPARE(UnnamedFocusable(&login), QStringList());
        DriveInUseDialog inUse;
        QCOMPARE(UnnamedFocusable(&inUse), QStringList());
    }

    // The administrator's fixed user name stays disabled but reads at 4.5:1
    // or more: its darkest stroke against the edit's face, as drawn.
    void theFixedUserNameIsLegible()
    {
        ApplyProgramLook(*qApp);
        char user[] = "admin";
        LoginDialog login({user, false, "Administrator login"});
        login.show();
        QVERIFY(!login.userNameEdit->isEnabled());
        const QImage drawn = login.userNameEdit->grab().toImage();
        const QColor face = drawn.pixelColor(drawn.width() - 4, drawn.height() / 2);
        QColor darkest = face;
        for (int y = 3; y < drawn.height() - 3; ++y) {
            for (int x = 3; x < drawn.width() / 2; ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (Luminance(pixel) < Luminance(darkest)) darkest = pixel;
            }
        }
        QVERIFY2(Contrast(darkest, face) >= 4.5, qPrintable(darkest.name() + " on " + face.name()));
        qApp->setStyleSheet(QString());
    }

    // The progress line is read as it stands, the bar says how far it is.
    // (That a new line is announced is seen on the real bus, in the lab:
    // without a screen reader Qt sends no events.)
    void theProgressLineAndBarAreSpoken()
    {
        QtMainWindow window;
        window.show();
        window.ShowProgress("Searching through 10.0.0.5\u2026", 1000);
        QCOMPARE(Said(window.progressText), QString("Searching through 10.0.0.5\u2026"));
        window.progressBar->setValue(400);
        QCOMPARE(Said(window.progressBar, QAccessible::Value), QString("40%"));
        window.EndProgress();
    }

    // A list says the item shown, as its value and as its text (which Orca
    // reads), when it gets the focus and after the arrows choose another;
    // the label stays tied to it.
    void theListsSayTheirCurrentItemOnFocusAndAfterAChange()
    {
        QtMainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.driveLetterChoice->clear();
        window.driveLetterChoice->addItems({"E:", "F:", "G:"});
        struct Case {
            QComboBox* choice;
            QString label;
            int start;
            QString first;
            QString second; // after Down
        };
        const Case cases[] = {
            {window.driveLetterChoice, "Available Drive Letters :", 0, "E:", "F:"},
            {window.dhcpChoice, "Receive DHCP :", 0, "Disable", "Enable"},
        };
        for (const Case& c : cases) {
            c.choice->setCurrentIndex(c.start);
            c.choice->setFocus();
            QApplication::processEvents();
            QVERIFY(c.choice->hasFocus());
            QCOMPARE(Said(c.choice, QAccessible::Value), c.first);
            QCOMPARE(TextOf(c.choice), c.first);
            QTest::keyClick(c.choice, Qt::Key_Down);
            QCOMPARE(Said(c.choice, QAccessible::Value), c.second);
            QCOMPARE(TextOf(c.choice), c.second);
            // The whole item counts as selected, as the closed list draws it.
            QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(c.choice)->textInterface();
            int start = -1;
            int end = -1;
            QCOMPARE(text->selectionCount(), 1);
            text->selection(0, &start, &end);
            QCOMPARE(std::make_pair(start, end), std::make_pair(0, static_cast<int>(c.second.size())));
            QCOMPARE(Said(c.choice), c.label.chopped(2));
            QCOMPARE(LabelsOf(c.choice), QStringList{c.label});
            QCOMPARE(RoleOf(c.choice), QAccessible::ComboBox);
        }
        // An empty list says nothing and has nothing selected.
        window.driveLetterChoice->clear();
        QCOMPARE(Said(window.driveLetterChoice, QAccessible::Value), QString());
        QCOMPARE(QAccessible::queryAccessibleInterface(window.driveLetterChoice)->textInterface()->selectionCount(), 0);
    }

    // An address field says the whole address as its value and at the end of
    // its name, kept up to date as the parts are typed or set; the parts keep
    // their own names.
    void anAddressFieldSaysItsWholeAddress()
    {
        QtMainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Ipv4AddressField* field = window.addressField;
        field->Clear();
        QCOMPARE(Said(field, QAccessible::Value), QString());
        QCOMPARE(Said(field), QString("IP address"));
        field->SetAddress(0x0A4D0114);
        QCOMPARE(Said(field, QAccessible::Value), QString("10.77.1.20"));
        QCOMPARE(Said(field), QString("IP address 10.77.1.20"));

        field->Clear();
        field->FocusPart(0);
        struct Step {
            const char* keys;
            QString value;
        };
        // A full part moves on by itself, a "." on an empty part stays.
        const Step steps[] = {{"192", "192..."},   {"168", "192.168.."}, {".", "192.168.."},  {"1", "192.168.1."},
                              {".", "192.168.1."}, {"7", "192.168.1.7"}, {"\b", "192.168.1."}};
        for (const Step& step : steps) {
            if (QString(step.keys) == "\b") {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            } else {
                QTest::keyClicks(QApplication::focusWidget(), step.keys);
            }
            QVERIFY2(Said(field, QAccessible::Value) == step.value, qPrintable(Said(field, QAccessible::Value)));
        }
        QCOMPARE(Said(field), QString("IP address 192.168.1."));
        QCOMPARE(Said(field->Part(2)), QString("IP address, part 3 of 4"));
        QCOMPARE(RoleOf(field), QAccessible::Grouping);

        // A whole address pasted into a part is the field's new address.
        QGuiApplication::clipboard()->setText("10.77.2.40\n");
        QTest::keyClick(field->Part(2), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Said(field, QAccessible::Value), QString("10.77.2.40"));
        QCOMPARE(Said(field), QString("IP address 10.77.2.40"));
    }

    // The keyboard's place is plain to see on the window's blue: a frame
    // round the focused button, list, field or entry that stands at 3:1 or
    // more against the blue and against the control's face; none without
    // the focus.
    void aFocusedControlShowsAFrameThatStandsOutOnTheBlue()
    {
        ApplyProgramLook(*qApp);
        const QColor blue(0, 98, 147);
        QVERIFY(Contrast(kFocusFrameColour, blue) >= 3.0);
        QtMainWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        struct Case {
            QWidget* focused;
            QWidget* shown; // what draws the frame
        };
        const Case cases[] = {
            {window.refreshButton, window.refreshButton},
            {window.dhcpChoice, window.dhcpChoice},
            {window.addressField->Part(2), window.addressField},
            {window.exitButton, window.exitButton},
        };
        for (const Case& c : cases) {
            window.aboutButton->setFocus();
            QApplication::processEvents();
            const QImage before = c.shown->grab().toImage();
            c.focused->setFocus();
            QApplication::processEvents();
            QVERIFY2(c.focused->hasFocus(), qPrintable(c.focused->objectName()));
            const QImage after = c.shown->grab().toImage();
            QVERIFY2(!FramedForFocus(before), qPrintable(c.shown->objectName()));
            QVERIFY2(FramedForFocus(after), qPrintable(c.shown->objectName()));
            // Against the face just inside the frame.
            const QColor face = after.pixelColor(4, after.height() / 2);
            QVERIFY2(Contrast(kFocusFrameColour, face) >= 3.0, qPrintable(face.name()));
        }
        qApp->setStyleSheet(QString());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
