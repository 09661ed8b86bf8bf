// The tables' text as the eye gets it, measured in the window's own drawing:
// every row's strokes, selected or not, in an active or an inactive window,
// at 4.5:1 or more against the row (WCAG 2.1, 1.4.3), in the face asked for.

#include <QFontInfo>
#include <QHash>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

#include "ui/qt/app_look.h"
#include "ui/qt/focus_frame_style.h"
#include "ui/qt/qt_main_window.h"
#include "tests/ui/colour_contrast.h"

namespace {

// What one cell shows: the colour most of it has, and the stroke that stands
// out most from it (the text's darkest on a light row, its lightest on a
// dark one). The focus frame's band at the edge is left out.
struct CellLook {
    QColor background;
    double strokeContrast = 1.0;
};

CellLook LookOfCell(const QImage& image, QRect box)
{
    // A column scrolled partly out of the table is measured where it shows.
    box = box.adjusted(kFocusFrameWidth, kFocusFrameWidth, -kFocusFrameWidth, -kFocusFrameWidth) & image.rect();
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) ++counts[image.pixel(x, y)];
    }
    CellLook look;
    look.background = QColor(std::max_element(counts.cbegin(), counts.cend()).key());
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        look.strokeContrast = std::max(look.strokeContrast, Contrast(QColor(count.key()), look.background));
    }
    return look;
}

void Fill(QTableWidget& table, const QList<QStringList>& rows)
{
    table.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            table.setItem(row, column, new QTableWidgetItem(rows[row][column]));
        }
    }
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ApplyProgramLook(*qApp); }
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    // Debian's face for Arial, which the package depends on, serves both
    // tables; a missing face would fall back to a thin or foreign one.
    void bothTablesGetTheFaceTheyAskFor()
    {
        QtMainWindow window;
        const QFontInfo volumes(window.volumeTable->font());
        QCOMPARE(volumes.family(), QString("Liberation Sans"));
        QCOMPARE(volumes.pixelSize(), 12);
        QVERIFY2(volumes.weight() >= QFont::Normal, qPrintable(QString::number(volumes.weight())));
        const QFontInfo devices(window.deviceTable->font());
        QCOMPARE(devices.family(), QString("Liberation Sans"));
        QVERIFY(devices.weight() >= QFont::Normal);
    }

    // Row 0 selected, row 1 not, each table, with the focus in the table of
    // an active window and in a window that is not active.
    void everyRowsTextStandsAtLeastFourAndAHalfToOne()
    {
        QtMainWindow window;
        Fill(*window.deviceTable, {{"NAS-OFFICE", "10.77.1.20", "255.255.255.0", "10.77.1.1"},
                                   {"backup", "10.77.1.21", "255.255.0.0", "10.77.1.254"}});
        Fill(*window.volumeTable, {{"public", "Z:"}, {"Fotos \u00dcbersicht", "Y:"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const bool active : {false, true}) {
            if (active) {
                QApplication::setActiveWindow(&window);
                QVERIFY(QTest::qWaitForWindowActive(&window));
            }
            for (QTableWidget* table : {window.deviceTable, window.volumeTable}) {
                table->selectRow(0);
                if (active) table->setFocus();
                QApplication::processEvents();
                const QImage image = table->viewport()->grab().toImage();
                for (int row = 0; row < table->rowCount(); ++row) {
                    for (int column = 0; column < table->columnCount(); ++column) {
                        const QRect box = table->visualRect(table->model()->index(row, column));
                        if (box.left() + 3 * kFocusFrameWidth >= image.width()) continue; // out of sight
                        const CellLook look = LookOfCell(image, box);
                        const QString where = QString("%1 row %2 column %3, %4 window: %5 on %6, %7:1")
                                                  .arg(table->objectName())
                                                  .arg(row)
                                                  .arg(column)
                                                  .arg(active ? "active" : "inactive")
                                                  .arg(table->item(row, column)->text())
                                                  .arg(look.background.name())
                                                  .arg(look.strokeContrast, 0, 'f', 2);
                        QVERIFY2(look.strokeContrast >= 4.5, qPrintable(where));
                        if (row == 0) QVERIFY2(look.background == kSelectionColour, qPrintable(where));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
