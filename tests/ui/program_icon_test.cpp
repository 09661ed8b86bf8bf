// The program's icon: the classic 32 x 32 image where the window and the
// About box show that size, the images made from the SVG at every other.

#include <QLabel>
#include <QtTest>

#include <algorithm>

#include "ui/qt/about_dialog.h"
#include "ui/qt/dialog_builder.h"
#include "ui/qt/qt_main_window.h"

static QImage Shown(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class ProgramIconTest : public QObject {
    Q_OBJECT
private slots:
    void HasEverySizeAndTheClassicImageAt32()
    {
        const QIcon icon = ProgramIcon();
        QList<int> sizes;
        for (const QSize& size : icon.availableSizes()) sizes << size.width();
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, QList<int>({16, 24, 32, 48, 64, 128, 256}));

        const QImage classic = Shown(QPixmap(":/icons/lumora.png"));
        QCOMPARE(classic.size(), QSize(32, 32));
        QCOMPARE(Shown(icon.pixmap(32, 32)), classic);
        // The big sizes are drawn from the SVG, not the small image scaled up.
        const QImage big = icon.pixmap(256, 256).toImage();
        QCOMPARE(big.size(), QSize(256, 256));
        QCOMPARE(Shown(icon.pixmap(256, 256)), Shown(QPixmap(":/icons/256/" LUMORA_APP_ID ".png")));
    }

    void TheWindowAndTheAboutBoxCarryIt()
    {
        QtMainWindow window;
        QCOMPARE(window.windowIcon().availableSizes().size(), 7);
        AboutDialog about;
        const QImage classic = Shown(QPixmap(":/icons/lumora.png"));
        bool shown = false;
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (label->pixmap().isNull()) continue;
            QCOMPARE(Shown(label->pixmap()), classic);
            shown = true;
        }
        QVERIFY(shown);
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
