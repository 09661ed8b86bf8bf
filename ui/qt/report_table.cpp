#include "ui/qt/report_table.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

void ReportTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit copyRequested();
        return;
    }
    // Left and Right move the current cell within its row: no move of a row.
    const int currentBefore = currentRow();
    const QModelIndexList selectedBefore = selectionModel()->selectedRows();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != currentBefore || selectionModel()->selectedRows() != selectedBefore) emit movedByKey();
}

// As in the classic list, Home and End go to the first and the last row; a
// table's own go to the ends of the row, which a full-row selection hides.
QModelIndex ReportTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(action, modifiers);
}
