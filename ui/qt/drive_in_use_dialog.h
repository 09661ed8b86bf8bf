#pragma once

#include <QDialog>

// Asks whether a drive letter that carries a connection is to be used all
// the same: OK (the default) or Cancel. No title and no system menu.
class DriveInUseDialog : public QDialog {
    Q_OBJECT
public:
    explicit DriveInUseDialog(QWidget* parent = nullptr);
};
