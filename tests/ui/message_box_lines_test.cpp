// The program's message boxes in Japanese, each message of the catalog
// shown as the window shows it: in the window's own font, whose Latin
// letters are proportional, and its lines broken only between words, never
// before a closing mark or inside a word of kana.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

#include "platform/translations.h"
#include "ui/qt/app_look.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/qt_dialog_services.h"

namespace {

bool IsKana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x30FF && c.unicode() != 0x30FB;
}

bool SameKanaScript(QChar a, QChar b)
{
    return IsKana(a) && IsKana(b) && (a.unicode() < 0x30A0) == (b.unicode() < 0x30A0);
}

// The lines `label` draws its text in, as the style lays out a word-wrapped
// label: its font, the width of its contents.
QStringList LinesOf(const QLabel& label)
{
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
    }
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        lines << label.text().mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength()).remove(QChar(0x2060));
    }
    return lines;
}

// What is wrong where one line ends and the next begins; empty when nothing.
QString FaultAt(const QString& ending, const QString& next)
{
    const QString trimmed = ending.trimmed();
    if (trimmed.isEmpty() || next.isEmpty()) return {};
    if (QString::fromUtf8("。、」）！？").contains(next[0])) return "a line begins with a closing mark";
    if (trimmed.back() == QChar(0x300C)) return "a line ends on an opening mark";
    // A break at a space is between words.
    if (!ending.back().isSpace() && SameKanaScript(ending.back(), next[0])) return "a word of kana is broken";
    return {};
}

} // namespace

class MessageBoxLinesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserCatalog() != nullptr && QByteArray(UserCatalog()->language) == "ja"); }

    void eachJapaneseMessageIsInTheWindowsFontAndBreaksBetweenWords()
    {
        const QString windowFace = DialogFont(LoadDialogTemplate("main_dialog")).family();
        QStringList faults;
        for (size_t i = 0; i < UserCatalog()->count; ++i) {
            const CatalogEntry& entry = UserCatalog()->entries[i];
            QTimer::singleShot(0, this, [&faults, &windowFace] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr) return;
                auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                if (label != nullptr) {
                    // A text in Latin letters alone keeps the toolkit's font.
                    const bool japanese = std::any_of(label->text().cbegin(), label->text().cend(), [](QChar c) {
                        return IsKana(c) || c.script() == QChar::Script_Han;
                    });
                    if (japanese && label->font().family() != windowFace) {
                        faults << QString("\"%1\" is in %2, not the window's %3")
                                      .arg(label->text(), label->font().family(), windowFace);
                    }
                    const QStringList lines = LinesOf(*label);
                    for (int line = 1; line < lines.size(); ++line) {
                        const QString fault = FaultAt(lines[line - 1], lines[line]);
                        if (!fault.isEmpty())
                            faults << QString("%1: \"%2\" / \"%3\"").arg(fault, lines[line - 1], lines[line]);
                    }
                }
                box->accept();
            });
            QtDialogServices(nullptr).ShowMessage(entry.english, "Error", MessageIcon::Stop);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ApplyProgramLook(application);
    MessageBoxLinesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_box_lines_test.moc"
