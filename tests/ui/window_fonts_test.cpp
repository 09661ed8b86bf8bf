// The window maps only the font files it draws with: its texts are all of
// regular weight, so no bold or light face is loaded, not even to measure.
// A process of its own, so that no other test has loaded a face before. Its
// tables' titles are as high as the toolkit's own header makes them, and
// leave the sort indicator the same room.

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>
#include <fstream>
#include <string>

#include "ui/qt/app_look.h"
#include "ui/qt/qt_main_window.h"

namespace {

void Fill(QTableWidget& table, int columns)
{
    table.setRowCount(2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < columns; ++column) {
            table.setItem(row, column, new QTableWidgetItem(QString("text %1 %2").arg(row).arg(column)));
        }
    }
    table.selectRow(0);
}

// A face's file named for a style other than the regular one ("-Bold",
// "-ExtraLight", "-Oblique"; the regular one has no style or "-Regular").
bool OfAnotherStyle(const std::string& path)
{
    const QString stem = QFileInfo(QString::fromStdString(path)).completeBaseName();
    const int dash = static_cast<int>(stem.lastIndexOf('-'));
    return dash >= 0 && stem.mid(dash + 1) != "Regular";
}

int FacesOfAnotherStyleMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int faces = 0;
    while (std::getline(maps, line)) {
        const size_t path = line.find('/');
        if (path == std::string::npos || line.find("/fonts/", path) == std::string::npos) continue;
        if (!OfAnotherStyle(line.substr(path))) continue;
        std::fprintf(stderr, "mapped: %s\n", line.substr(path).c_str());
        ++faces;
    }
    return faces;
}

// The toolkit's own header over the same titles, font and sort indicator.
int ToolkitHeaderHeight(QTableWidget& table)
{
    QHeaderView header(Qt::Horizontal, &table);
    header.setModel(table.model());
    header.setSortIndicatorShown(table.horizontalHeader()->isSortIndicatorShown());
    return header.sizeHint().height();
}

// How much wider `header` wants the section `section` with the sort
// indicator shown than without it; unbounded, or a short title would be
// measured as the least width a section has.
int SortIndicatorRoom(QHeaderView& header, int section)
{
    const bool shown = header.isSortIndicatorShown();
    const int least = header.minimumSectionSize();
    header.setMinimumSectionSize(1);
    header.setSortIndicatorShown(true);
    const int with = header.sectionSizeHint(section);
    header.setSortIndicatorShown(false);
    const int without = header.sectionSizeHint(section);
    header.setSortIndicatorShown(shown);
    header.setMinimumSectionSize(least);
    return with - without;
}

// The toolkit's own header's room for the indicator, over the same titles.
int ToolkitSortIndicatorRoom(QTableWidget& table, int section)
{
    QHeaderView header(Qt::Horizontal, &table);
    header.setModel(table.model());
    return SortIndicatorRoom(header, section);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ApplyProgramLook(application);
    QtMainWindow window;
    Fill(*window.deviceTable, window.deviceTable->columnCount());
    Fill(*window.volumeTable, window.volumeTable->columnCount());
    window.deviceTable->horizontalHeader()->setSortIndicatorShown(true);
    window.show();
    QApplication::processEvents();
    if (window.grab().isNull()) {
        std::fprintf(stderr, "the window was not drawn\n");
        return 1;
    }
    int faults = FacesOfAnotherStyleMapped();
    for (QTableWidget* table : {window.deviceTable, window.volumeTable}) {
        const int height = table->horizontalHeader()->sizeHint().height();
        const int toolkit = ToolkitHeaderHeight(*table);
        if (height != toolkit) {
            std::fprintf(stderr, "%s: titles %d pixels high, the toolkit's header %d\n",
                         table->objectName().toUtf8().constData(), height, toolkit);
            ++faults;
        }
        for (int section = 0; section < table->columnCount(); ++section) {
            const int room = SortIndicatorRoom(*table->horizontalHeader(), section);
            const int toolkitRoom = ToolkitSortIndicatorRoom(*table, section);
            if (room != toolkitRoom || room <= 0) {
                std::fprintf(stderr, "%s, column %d: %d pixels for the sort indicator, the toolkit's header %d\n",
                             table->objectName().toUtf8().constData(), section, room, toolkitRoom);
                ++faults;
            }
        }
    }
    return faults == 0 ? 0 : 1;
}
