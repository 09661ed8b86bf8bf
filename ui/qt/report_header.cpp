#include "ui/qt/report_header.h"

#include <QStyle>
#include <QStyleOptionHeader>

ReportHeader::ReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As the table's own header, a click on a title is a request to sort; a
    // selected row leaves the titles plain, as the classic list's.
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize ReportHeader::sectionSizeFromContents(int logicalIndex) const
{
    ensurePolished();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (isSortIndicatorShown()) option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
