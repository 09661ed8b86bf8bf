#include "ui/qt/app_look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "ui/qt/focus_frame_style.h"

void ApplyProgramLook(QApplication& application)
{
    // The style first: the style sheet goes over whatever style is set.
    QApplication::setStyle(new FocusFrameStyle());
    application.setStyleSheet(
        "QDialog, QMessageBox { background-color: rgb(0, 98, 147); }"
        "QDialog QLabel, QDialog QGroupBox, QMessageBox QLabel { color: white; }"
        "Ipv4AddressField QLabel { color: palette(text); }");
}

void GiveTableSelectionLook(QWidget& table)
{
    // The same in an inactive window, as the classic list shows it: the row
    // the boxes speak of stays plain while the user works elsewhere.
    QPalette palette = table.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, kSelectionColour);
        palette.setColor(group, QPalette::HighlightedText, kSelectedTextColour);
    }
    table.setPalette(palette);
}

QFont VolumeTableFont()
{
    // A face Debian has (fonts-liberation, which the package depends on): a
    // missing face falls back to whatever is near, and a thin one's strokes
    // come out grey at 12 pixels.
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}
