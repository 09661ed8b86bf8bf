#pragma once

#include <QHeaderView>

// The column titles of the report-view tables: the toolkit's header, its
// sections sized in the header's own font. The toolkit measures them in
// bold, as a highlighted section is drawn, and so loads a bold face these
// tables never show (their sections are never highlighted); the regular
// face measures the same height.
class ReportHeader final : public QHeaderView {
public:
    explicit ReportHeader(QWidget* parent);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
