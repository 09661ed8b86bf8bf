// The yardstick for the window's memory: a bare Qt dialog with a table, built
// with the same compiler, flags and Qt as the program.

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Bare Table Dialog");
    auto* layout = new QVBoxLayout(&dialog);
    auto* table = new QTableWidget(0, 5, &dialog);
    table->setHorizontalHeaderLabels(QStringList{"Name", "IP Address", "Netmask", "Gateway", "MAC Address"});
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table);
    dialog.resize(560, 360);
    dialog.show();
    return application.exec();
}
