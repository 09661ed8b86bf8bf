// The Qt login dialog's edits against the device's 16-byte fields: what the
// user can type is what the dialog answers, whatever the letters.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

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

} // namespace

class LoginDialogTest : public QObject {
    Q_OBJECT
private slots:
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LoginDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "login_dialog_test.moc"
