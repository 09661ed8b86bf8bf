#include "ui/qt/report_table.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

void ReportTable::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        emit copyRequested();
        return;
    }
    // Shift+F10 asks for the menu as the Menu key does; the window system
    // makes the latter a menu request itself.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        event->accept();
        emit menuRequested(KeyboardMenuPlace(), -1, true);
        return;
    }
    // Tabbed into, the table has a current row that is not yet selected: the
    // first Down or Space selects that row, the one a screen reader has read,
    // rather than the next.
    if (SelectsCurrentRow(*event)) {
        event->accept();
        selectRow(currentRow());
        // The view tells a screen reader of its current cell only when it
        // moves: told once more, the row is read as now selected.
        const QModelIndex current = currentIndex();
        currentChanged(current, current);
        emit movedByKey();
        return;
    }
    // Left and Right move the current cell within its row: no move of a row.
    const int currentBefore = currentRow();
    const QModelIndexList selectedBefore = selectionModel()->selectedRows();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != currentBefore || selectionModel()->selectedRows() != selectedBefore) emit movedByKey();
}

bool ReportTable::SelectsCurrentRow(const QKeyEvent& event) const
{
    const bool key = event.key() == Qt::Key_Down || event.key() == Qt::Key_Space;
    const QModelIndex current = currentIndex();
    return key && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && current.isValid() &&
           !selectionModel()->isRowSelected(current.row(), current.parent());
}

// As in the classic list, Home and End go to the first and the last row; a
// table's own go to the ends of the row, which a full-row selection hides.
QModelIndex ReportTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
    return QTableWidget::moveCursor(action, modifiers);
}

// The mouse's menu is for the row under the pointer, which it does not
// select (a selected device is asked for its volumes); below the last row
// there is nothing to act on, and no menu.
void ReportTable::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        emit menuRequested(KeyboardMenuPlace(), -1, true);
        return;
    }
    const int row = indexAt(viewport()->mapFromGlobal(event->globalPos())).row();
    if (row >= 0) emit menuRequested(event->globalPos(), row, false);
}

// Under the current row, scrolled into sight, so that the menu is seen
// and heard as the row's; at the table's corner without one.
QPoint ReportTable::KeyboardMenuPlace()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return viewport()->mapToGlobal(QPoint(0, 0));
    scrollTo(current);
    const QRect cell = visualRect(model()->index(current.row(), 0));
    return viewport()->mapToGlobal(cell.bottomLeft());
}
