// The Qt login dialog's edits against the device's 16-byte fields: what the
// user can type is what the dialog answers, whatever the letters; and what
// assistive technology is given of a password: only its mask.

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <vector>

#include "ui/qt/login_dialog.h"

namespace {

// Types `text` a character at a time, as a keyboard (or an input method)
// delivers it: one key event per character, a surrogate pair whole.
void Type(QLineEdit* edit, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(edit, &release);
    }
}

// A text event as the platform's bridge would get it: whose, and the texts.
struct HeardChange {
    QObject* object;
    QAccessible::Event type;
    QString removed;
    QString inserted;
};

std::vector<HeardChange>& Heard()
{
    static std::vector<HeardChange> heard;
    return heard;
}

void RecordTextChanges(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
        Heard().push_back(
            {event->object(), event->type(), {}, static_cast<QAccessibleTextInsertEvent*>(event)->textInserted()});
        break;
    case QAccessible::TextRemoved:
        Heard().push_back(
            {event->object(), event->type(), static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved(), {}});
        break;
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        Heard().push_back({event->object(), event->type(), updated->textRemoved(), updated->textInserted()});
        break;
    }
    default: break;
    }
}

void Press(QLineEdit* edit, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(edit, &release);
}

// Whether `text` is made of `mask` alone (or empty).
bool OnlyMask(const QString& text, QChar mask)
{
    return std::all_of(text.begin(), text.end(), [mask](QChar c) { return c == mask; });
}

} // namespace

class LoginDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Before the first dialog, whose making puts the program's own
        // handler in front of this one: the record is what would go on.
        QAccessible::installUpdateHandler(RecordTextChanges);
        QAccessible::setActive(true);
    }

    // What the password edit gives when asked, in both logins: the mask it
    // shows, as its value, its text and each of its characters.
    void aPasswordEditGivesOnlyItsMask()
    {
        char admin[] = "admin";
        const LoginRequest requests[] = {{admin, false, "Administrator login"}, {"", true, "Share login"}};
        for (const LoginRequest& request : requests) {
            LoginDialog login(request);
            login.show();
            Type(login.passwordEdit, "s3cret");
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(login.passwordEdit);
            QVERIFY(face != nullptr);
            const QString shown = login.passwordEdit->displayText();
            QCOMPARE(shown.size(), 6);
            const QChar mask = shown.at(0);
            QVERIFY(OnlyMask(shown, mask));
            QCOMPARE(face->role(), QAccessible::EditableText);
            QVERIFY(face->state().passwordEdit);
            QVERIFY(face->state().editable);
            QCOMPARE(face->text(QAccessible::Name), QString("Password"));
            QCOMPARE(face->text(QAccessible::Value), shown);
            QAccessibleTextInterface* text = face->textInterface();
            QVERIFY(text != nullptr);
            QCOMPARE(text->characterCount(), 6);
            QCOMPARE(text->text(0, 6), shown);
            int start = 0;
            int end = 0;
            QCOMPARE(text->textAtOffset(2, QAccessible::CharBoundary, &start, &end), QString(mask));
            QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), shown);
            QCOMPARE(text->cursorPosition(), 6);
            QVERIFY(!text->characterRect(0).isEmpty());

            // Changed through the interface, the edit keeps to the field: 18 bytes.
            face->editableTextInterface()->replaceText(0, 6, QString(9, QChar(0xFC)));
            QCOMPARE(login.passwordEdit->text(), QString("s3cret"));
            face->editableTextInterface()->replaceText(1, 3, "EC");
            QCOMPARE(login.passwordEdit->text(), QString("sECret"));
        }
        // Other edits are told of as before.
        LoginDialog share({"", true});
        Type(share.userNameEdit, "ad");
        QCOMPARE(QAccessible::queryAccessibleInterface(share.userNameEdit)->text(QAccessible::Value), QString("ad"));
    }

    // Typed, corrected, replaced, set and read: in both logins no text
    // event of the password edit holds a typed letter; the user name's go
    // on as typed.
    void aPasswordIsSentOnlyAsItsMaskWhileItChanges()
    {
        if (qEnvironmentVariableIsEmpty("LUMORA_ACCESSIBILITY_BUS")) {
            // QSKIP spelled out: clang-tidy refuses the macro with no variadic argument.
            QTest::qSkip(
                "Qt sends no accessibility events without a screen reader's bus; "
                "ui.login_dialog_accessible runs this",
                __FILE__, __LINE__);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        char admin[] = "admin";
        const LoginRequest requests[] = {{admin, false, "Administrator login"}, {"", true, "Share login"}};
        for (const LoginRequest& request : requests) {
            LoginDialog login(request);
            login.show();
            Heard().clear();
            if (request.userNameEnabled) Type(login.userNameEdit, "ad");
            Type(login.passwordEdit, "wrong");
            Press(login.passwordEdit, Qt::Key_Backspace);
            Press(login.passwordEdit, Qt::Key_Home);
            Press(login.passwordEdit, Qt::Key_Delete);
            Type(login.passwordEdit, "W");
            Press(login.passwordEdit, Qt::Key_A, Qt::ControlModifier);
            Type(login.passwordEdit, "s3cret");
            QCOMPARE(login.passwordEdit->text(), QString("s3cret"));
            const QChar mask = login.passwordEdit->displayText().at(0);
            login.passwordEdit->setText("other");
            LoginAnswer answer{};
            login.Read(answer);
            QCOMPARE(QByteArray(answer.password), QByteArray("other"));

            int masks = 0;
            QString userName;
            for (const HeardChange& change : Heard()) {
                if (change.object == login.userNameEdit) userName += change.inserted;
                if (change.object != login.passwordEdit) continue;
                QVERIFY2(OnlyMask(change.removed, mask) && OnlyMask(change.inserted, mask),
                         qPrintable(change.removed + " / " + change.inserted));
                masks += static_cast<int>(change.inserted.size());
            }
            // Each change was sent, as masks: 5 typed, 1, 6, the 5 set.
            QVERIFY2(masks >= 17, qPrintable(QString::number(masks)));
            QCOMPARE(userName, request.userNameEnabled ? QString("ad") : QString());
        }
    }

    void whatIsTypedIsWhatIsSentInTheFieldsBytes()
    {
        struct TypedCase {
            const char* what;
            QString typed;
            QString kept;
        };
        const TypedCase cases[] = {
            {"ASCII", "0123456789abcdefOVER", "0123456789abcdef"},
            {"two-byte letters", QString(10, QChar(0xE4)), QString(8, QChar(0xE4))},
            // Five three-byte letters take 15 bytes; a sixth does not fit, a plain letter does.
            {"three-byte letters, then one of one byte", QString::fromUtf8("日本語のユーザx"),
             QString::fromUtf8("日本語のユx")},
            {"four-byte characters", QString::fromUtf8("😀😀😀😀😀"), QString::fromUtf8("😀😀😀😀")},
        };
        for (const TypedCase& c : cases) {
            LoginDialog login({"", true});
            Type(login.userNameEdit, c.typed);
            Type(login.passwordEdit, c.typed);
            QVERIFY2(login.userNameEdit->text() == c.kept, c.what);
            QVERIFY2(login.passwordEdit->text() == c.kept, c.what);
            LoginAnswer answer{};
            login.Read(answer);
            QVERIFY2(QByteArray(answer.userName) == c.kept.toUtf8(), c.what);
            QVERIFY2(QByteArray(answer.password) == c.kept.toUtf8(), c.what);
            QVERIFY2(login.passwordEdit->text().isEmpty(), "the password stays in the edit");
        }
    }

    void aPasteThatWouldNotFitIsRefused()
    {
        LoginDialog login({"", true});
        login.passwordEdit->insert(QString::fromUtf8("äö"));
        login.passwordEdit->insert(QString(7, QChar(0xFC))); // 4 + 14 bytes
        QCOMPARE(login.passwordEdit->text(), QString::fromUtf8("äö"));
        login.passwordEdit->insert(QString(6, QChar(0xFC)));
        QCOMPARE(login.passwordEdit->text().toUtf8().size(), 16);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LoginDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "login_dialog_test.moc"
