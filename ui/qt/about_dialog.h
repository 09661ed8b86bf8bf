#pragma once

#include <QDialog>

// The About box: the icon, the program's name and its version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
