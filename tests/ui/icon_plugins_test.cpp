// The program's icon is read without loading any image format plugin: the
// window would keep each one mapped for nothing. A process of its own, so
// that no other test has loaded a plugin before.

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <fstream>
#include <string>

#include "ui/qt/dialog_builder.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QPixmap pixmap = ProgramIcon().pixmap(32, 32);
    if (pixmap.isNull() || pixmap.width() != 32) {
        std::fprintf(stderr, "the icon was not read\n");
        return 1;
    }
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int plugins = 0;
    while (std::getline(maps, line)) {
        if (line.find("/imageformats/") != std::string::npos && line.find(" r-xp ") != std::string::npos) {
            std::fprintf(stderr, "mapped: %s\n", line.substr(line.rfind(' ') + 1).c_str());
            ++plugins;
        }
    }
    return plugins == 0 ? 0 : 1;
}
