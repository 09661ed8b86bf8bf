// The windows in the language the process was started in (LANGUAGE and the
// locale, as ctest sets them): each text the templates and the window show
// fits its box with the program's look and the font its control has,
// fallback fonts for other scripts included; in the C locale the texts are
// English as written.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

#include "app/dialog_units.h"
#include "app/main_view.h"
#include "platform/translations.h"
#include "tests/fakes/progress_line_samples.h"
#include "tests/fakes/text_room.h"
#include "ui/qt/app_look.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/qt_main_window.h"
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

// The margin the catalog template tells translators of for the control's
// kind; the style's room must agree with it or the template misleads them.
int MarginTranslatorsAreTold(const QWidget& widget)
{
    if (qobject_cast<const QPushButton*>(&widget)) return kButtonMarginQt;
    if (qobject_cast<const QComboBox*>(&widget)) return kListItemMarginQt;
    if (qobject_cast<const QGroupBox*>(&widget)) return kGroupTitleMarginQt;
    return kLabelMarginQt;
}

QString LanguageShown()
{
    return UserCatalog() != nullptr ? QString::fromUtf8(UserCatalog()->language) : QString("English");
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
    // Whatever the language, the boxes leave their texts the room the
    // catalog template tells translators of.
    void everyBoxLeavesTheRoomTranslatorsAreTold()
    {
        QStringList differences;
        for (const char* name : kTemplates) {
            QDialog dialog;
            BuildDialog(dialog, LoadDialogTemplate(name));
            dialog.ensurePolished();
            for (QWidget* widget : dialog.findChildren<QWidget*>()) {
                widget->ensurePolished();
                if (TextsOf(*widget).isEmpty()) continue;
                const int told = widget->width() - MarginTranslatorsAreTold(*widget);
                if (TextRoom(*widget) != told) {
                    differences << QString("%1: a %2 %3 px wide leaves %4 px, translators are told %5")
                                       .arg(name, widget->metaObject()->className())
                                       .arg(widget->width())
                                       .arg(TextRoom(*widget))
                                       .arg(told);
                }
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join("\n")));
    }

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
        }
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join("\n")));
    }

    // What the window writes into its own boxes, in the fonts it gives them.
    void everyProgressLineTextFitsTheLine()
    {
        QtMainWindow window;
        window.show();
        QStringList overflows;
        const int room = window.progressText->contentsRect().width();
        for (const std::string& text : EveryProgressLineText()) {
            const QString shown = QString::fromStdString(text);
            const int needed = TextWidth(*window.progressText, shown);
            if (needed > room)
                overflows << QString("%1: progress line: \"%2\" needs %3 px, it has %4")
                                 .arg(LanguageShown(), shown)
                                 .arg(needed)
                                 .arg(room);
        }
        QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join("\n")));
    }

    // A title within what shows of its column: the device table's columns
    // are wider together than its box, so the last one is partly out of
    // sight until the table is scrolled. The tables as the window opens,
    // with no scroll bar taking from the box.
    void everyColumnTitleFitsWhatShowsOfItsColumn()
    {
        QtMainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList overflows;
        for (QTableWidget* table : {window.deviceTable, window.volumeTable}) {
            QHeaderView* header = table->horizontalHeader();
            const int visible = table->viewport()->width();
            QCOMPARE(visible, table->width() - kTableFrameQt);
            for (int column = 0; column < table->columnCount(); ++column) {
                const QString title = table->horizontalHeaderItem(column)->text();
                const int start = header->sectionViewportPosition(column);
                const int shows = std::min(header->sectionSize(column), visible - start);
                // The header's own margins, as the classic list leaves them.
                const int needed = header->fontMetrics().horizontalAdvance(title) + kColumnTitleMarginQt;
                if (needed > shows) {
                    overflows << QString(
                                     "%1: column \"%2\" needs %3 px, %4 px of it show (%5 px wide from %6, the table "
                                     "shows %7)")
                                     .arg(LanguageShown(), title)
                                     .arg(needed)
                                     .arg(shows)
                                     .arg(header->sectionSize(column))
                                     .arg(start)
                                     .arg(visible);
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
