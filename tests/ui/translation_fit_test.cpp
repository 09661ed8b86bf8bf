// The windows in the language the process was started in (LANGUAGE and the
// locale, as ctest sets them): each text the templates and the window show
// fits its box with the program's look and the dialog font, fallback fonts
// for other scripts included; in the C locale the texts are English as
// written.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "app/dialog_units.h"
#include "app/exchange_progress.h"
#include "app/main_view.h"
#include "app/table_columns.h"
#include "platform/translations.h"
#include "ui/qt/app_look.h"
#include "ui/qt/dialog_builder.h"
#include "tests/fakes/address_conflict_samples.h"
#include "tests/fakes/fake_desktop.h"
#include "ui/qt/toolkit_translations.h"

namespace {

const char* const kTemplates[] = {"main_dialog", "about_dialog", "login_dialog", "drive_in_use_dialog"};

int TextWidth(const QWidget& widget, const QString& text)
{
    return widget.fontMetrics().horizontalAdvance(text);
}

// Where a button, a list or a frame draws its text, as the style has it.
int TextRoom(QWidget& widget)
{
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    if (auto* choice = qobject_cast<QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(choice);
        return choice->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choice)
            .width();
    }
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return frame->width() - 16;
    return widget.contentsRect().width();
}

QStringList TextsOf(QWidget& widget)
{
    if (auto* label = qobject_cast<QLabel*>(&widget)) return {label->text()};
    if (auto* button = qobject_cast<QPushButton*>(&widget)) return {button->text()};
    if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return {frame->title()};
    QStringList items;
    if (auto* choice = qobject_cast<QComboBox*>(&widget)) {
        for (int i = 0; i < choice->count(); ++i) items << choice->itemText(i);
    }
    return items;
}

} // namespace

class TranslationFitTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextFitsItsBox()
    {
        // The program's own English texts and boxes are as they were made.
        if (UserCatalog() == nullptr) {
            qInfo("English: the texts are the program's own");
            return;
        }
        QStringList overflows;
        for (const char* name : kTemplates) {
            QDialog dialog;
            const DialogTemplate dialogTemplate = LoadDialogTemplate(name);
            BuildDialog(dialog, dialogTemplate);
            dialog.ensurePolished();
            for (QWidget* widget : dialog.findChildren<QWidget*>()) {
                widget->ensurePolished();
                for (const QString& text : TextsOf(*widget)) {
                    const int needed = TextWidth(*widget, text);
                    const int room = TextRoom(*widget);
                    if (!text.isEmpty() && needed > room) {
                        overflows
                            << QString("%1: \"%2\" needs %3 px, its box has %4").arg(name, text).arg(needed).arg(room);
                    }
                }
            }
            if (std::string(name) != "main_dialog") continue;
            // What the window writes into its own boxes: the progress line's
            // texts, the tables' column titles (in pixels at 96 dpi).
            QLabel* line = nullptr;
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->property("controlId").toInt() == kProgressText) line = label;
            }
            QVERIFY(line != nullptr);
            EndpointTable two{};
            two.endpointCount = 2;
            std::snprintf(two.localAddress[0], sizeof two.localAddress[0], "%s", "192.168.0.10");
            std::snprintf(two.localAddress[1], sizeof two.localAddress[1], "%s", "10.0.0.5");
            DeviceList none{};
            // Both systems' notices, for the line is the same box in both windows.
            FakeSystemFacts posix;
            FakeSystemFacts windows;
            windows.hasWindowsVersion = true;
            for (const std::string& text :
                 {SearchingText(two), AnswerText(), NoAnswerNoticeText(posix), NoAnswerNoticeText(windows),
                  ElevatedNoticeText(), ChangingAddressText(none, "192.168.100.200"),
                  AddressConflictNoticeText(WidestConflicts())}) {
                const QString shown = QString::fromStdString(text);
                if (TextWidth(*line, shown) > line->contentsRect().width()) {
                    overflows << QString("progress line: \"%1\" needs %2 px, it has %3")
                                     .arg(shown)
                                     .arg(TextWidth(*line, shown))
                                     .arg(line->contentsRect().width());
                }
            }
            for (const int table : {kDeviceTable, kVolumeTable}) {
                for (const ColumnLook& column : ColumnsOf(table)) {
                    const QString shown = QString::fromUtf8(Translate(column.title));
                    // The header's own margins, as the classic list leaves them.
                    if (TextWidth(dialog, shown) + 12 > column.width) {
                        overflows << QString("column \"%1\" needs %2 px, it has %3")
                                         .arg(shown)
                                         .arg(TextWidth(dialog, shown) + 12)
                                         .arg(column.width);
                    }
                }
            }
        }
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join("\n")));
    }

    void theWindowSpeaksTheLanguageItWasStartedIn()
    {
        QDialog dialog;
        const QMap<QString, QWidget*> controls = BuildDialog(dialog, LoadDialogTemplate("main_dialog"));
        auto* refresh = qobject_cast<QPushButton*>(controls.value("refreshButton"));
        QVERIFY(refresh != nullptr);
        const QByteArray wanted = qgetenv("LUMORA_EXPECT_LANGUAGE");
        if (wanted.isEmpty()) {
            // The C locale: the program's own texts, byte for byte.
            QCOMPARE(UserCatalog(), nullptr);
            QCOMPARE(refresh->text(), QString("Refresh"));
            QCOMPARE(dialog.windowTitle(), QString("Varnel Lumora Utility"));
            QCOMPARE(QString::fromStdString(AnswerText()), QString::fromUtf8("Waiting for the device's answer\u2026"));
            return;
        }
        QVERIFY(UserCatalog() != nullptr);
        QCOMPARE(QByteArray(UserCatalog()->language), wanted);
        QCOMPARE(refresh->text(), QString::fromUtf8(TranslateIn(UserCatalog(), "Refresh")));
        QVERIFY(refresh->text() != "Refresh");
        // A list shows its items translated and keeps the program's own.
        auto* dhcp = qobject_cast<QComboBox*>(controls.value("dhcpChoice"));
        QVERIFY(dhcp != nullptr);
        QCOMPARE(ItemKey(dhcp, 1), std::string("Enable"));
        QCOMPARE(dhcp->itemText(1), QString::fromUtf8(TranslateIn(UserCatalog(), "Enable")));
        // Qt's own texts too, an entry field's context menu among them.
        QVERIFY(QCoreApplication::translate("QLineEdit", "&Undo") != "&Undo");
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ApplyProgramLook(application);
    LoadToolkitTranslations(application);
    TranslationFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "translation_fit_test.moc"
