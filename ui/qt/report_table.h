#pragma once

#include <QTableWidget>

// The report-view table of the templates. It tells when a key press has
// moved its current row or its selection, once per press and after the
// table has moved them: the arrows, Home and End, the page keys, Space and
// type-ahead; the first Down or Space on a current row that is not
// selected selects that row. What the program changes itself (rows filled
// or cleared, a row selected from code) and what the mouse changes tell
// nothing. Ctrl+C asks for a copy, which the window makes: the table copies
// nothing itself; the context menu too is the window's, asked for by the
// mouse over a row or by the keys.
class ReportTable final : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

signals:
    void movedByKey();
    void copyRequested();
    // The context menu, asked for at `where` on screen: by the mouse there,
    // for the row under the pointer (`row`; never asked over no row), or by
    // the keyboard (the Menu key, Shift+F10) under the current row, `row`
    // then -1 for the window to choose.
    void menuRequested(const QPoint& where, int row, bool byKeyboard);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool SelectsCurrentRow(const QKeyEvent& event) const;
    QPoint KeyboardMenuPlace();
};
