// The Qt main window held to the view's contract, shown and active on the
// offscreen platform so that the focus is the application's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <string>

#include "platform/translations.h"
#include "tests/contract/main_view_contract.h"
#include "ui/qt/ipv4_address_field.h"
#include "ui/qt/qt_main_window.h"
#include "ui/qt/spoken_notice.h"

namespace {

// Puts a real main window behind the contract's interface: the contract drives it through View()
// and SelectRow(), and the other overrides read the result back from live widgets and
// application-wide state such as focus and the override cursor. The constructor shows and
// activates the window first, since those readings depend on it.
class QtViewUnderContract final : public ViewUnderContract {
public:
    QtViewUnderContract()
    {
        // QDialog::finished carries the result code, so Accepted is stored as 1 and any other
        // result as 0.
        QObject::connect(&window_, &QDialog::finished,
                         [this](int result) { ended_ = result == QDialog::Accepted ? 1 : 0; });
        window_.show();
        QApplication::setActiveWindow(&window_);
        // Until the window is active, QApplication::focusWidget() can be null and the focus
        // readings would be 0 and -1.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    MainView& View() override { return window_; }
    void SelectRow(int table, int row) override { Table(table)->selectRow(row); }
    int FocusedControl() const override
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return 0;
        // Inside an address field the focus sits on one of its parts, while the id is read from
        // the field, so step up to the parent first. A widget without a controlId property gives
        // 0, the same as no focus.
        if (auto* field = qobject_cast<Ipv4AddressField*>(focus->parentWidget())) focus = field;
        return focus->property("controlId").toInt();
    }
    int FocusedPart(int field) const override
    {
        for (auto* widget : window_.findChildren<Ipv4AddressField*>()) {
            if (widget->property("controlId").toInt() != field) continue;
            for (int part = 0; part < 4; ++part) {
                if (widget->Part(part) == QApplication::focusWidget()) return part;
            }
        }
        // Either no field has this id or none of its four parts, 0 to 3, has the focus.
        return -1;
    }
    std::string CellTip(int table, int row, int column) const override
    {
        const QTableWidgetItem* item = Table(table)->item(row, column);
        return item != nullptr ? item->toolTip().toStdString() : std::string();
    }
    bool RowInSight(int table, int row) const override
    {
        const QTableWidgetItem* item = Table(table)->item(row, 0);
        // Both rectangles are in viewport coordinates. Intersecting is enough, so a row cut off at
        // the edge still counts as in sight.
        return item != nullptr && Table(table)->visualItemRect(item).intersects(Table(table)->viewport()->rect());
    }
    SortOrder SortShown(int table) const override
    {
        const QHeaderView* titles = Table(table)->horizontalHeader();
        // A hidden indicator or a negative section means no column is marked as sorted, reported
        // as a default SortOrder.
        if (!titles->isSortIndicatorShown() || titles->sortIndicatorSection() < 0) return {};
        return {titles->sortIndicatorSection(), titles->sortIndicatorOrder() == Qt::DescendingOrder};
    }
    bool Busy() const override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }
    bool ProgressShown() const override
    {
        return window_.progressText->isVisible() && window_.progressBar->isVisible();
    }
    std::string ProgressText() const override { return window_.progressText->text().toStdString(); }
    // A notice uses the same text label as progress does; only the hidden bar tells them apart, so
    // this and ProgressShown() are never both true.
    bool NoticeShown() const override { return window_.progressText->isVisible() && !window_.progressBar->isVisible(); }
    std::string LastHeard() const override { return window_.spokenNotice->Said().toStdString(); }
    // Ended and gone from the screen.
    int Ended() const override { return window_.isVisible() ? -1 : ended_; }

private:
    // Any id other than kDeviceTable selects the volume table.
    QTableWidget* Table(int id) const { return id == kDeviceTable ? window_.deviceTable : window_.volumeTable; }

    QtMainWindow window_;
    int ended_ = -1;
};

std::unique_ptr<ViewUnderContract> MakeQtView()
{
    return std::make_unique<QtViewUnderContract>();
}

INSTANTIATE_TEST_SUITE_P(QtView, MainViewContract, ::testing::Values(ViewKind{"qt", &MakeQtView}));

// The template's items are the program's texts, shown in the user's
// language; the drive list's are letters and share paths, shown as they
// came even where one reads like a program text (the run in German,
// ui.view_lists_in_german, tells them apart).
TEST(QtViewLists, OnlyTheProgramsOwnItemsAreShownTranslated)
{
    QtMainWindow window;
    EXPECT_EQ(window.dhcpChoice->itemText(1).toStdString(), TranslateIn(UserCatalog(), "Enable"));
    window.SetItems(kDriveLetterChoice, {"Z:", "Y: \\\\NAS-OFFICE\\public", "Enable"});
    // Stops here on a wrong count, before the loop reads items by index.
    ASSERT_EQ(window.driveLetterChoice->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.driveLetterChoice->itemText(i).toStdString(), window.ItemText(kDriveLetterChoice, i));
    }
    // The loop would also pass if both sides were translated alike, so the literal is checked too.
    EXPECT_EQ(window.ItemText(kDriveLetterChoice, 2), "Enable");
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
