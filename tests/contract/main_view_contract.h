#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "app/main_view.h"

// One main window made from the window's template for one case of the
// view's contract, and what a case must see of it that the view does not
// tell: the user's own selection, where the keyboard focus is, the tips, the
// busy indication, the progress line and how the window ended. Each ring
// makes one over its own view, so the recording view the handlers are tested
// on is held to what the real windows do.
class ViewUnderContract {
public:
    virtual ~ViewUnderContract() = default;

    virtual MainView& View() = 0;
    // Leaves row `row` of `table` selected, as the user's click leaves it.
    virtual void SelectRow(int table, int row) = 0;
    // The control with the keyboard focus (an address field for any of its
    // parts), or 0.
    virtual int FocusedControl() const = 0;
    // The part of address field `field` with the keyboard focus, or -1.
    virtual int FocusedPart(int field) const = 0;
    // The tip over a cell, empty when none.
    virtual std::string CellTip(int table, int row, int column) const = 0;
    // Whether any of the row shows in the table's scrolled part.
    virtual bool RowInSight(int table, int row) const = 0;
    // The sort order the column titles show.
    virtual SortOrder SortShown(int table) const = 0;
    virtual bool Busy() const = 0;
    // Whether the progress line and its bar show, and the line's text.
    virtual bool ProgressShown() const = 0;
    virtual std::string ProgressText() const = 0;
    // Whether the line shows without its bar: a notice.
    virtual bool NoticeShown() const = 0;
    // What the window last gave a screen reader to say, empty before anything.
    virtual std::string LastHeard() const = 0;
    // -1 while the window runs; 1 when it ended as OK, 0 as Cancel.
    virtual int Ended() const = 0;
};

// A view held to the contract: its name, printed with each case, and how one is made.
struct ViewKind {
    const char* name;
    std::unique_ptr<ViewUnderContract> (*make)();
};

inline void PrintTo(const ViewKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// The contract's cases (main_view_contract.cpp); a ring runs them over its
// view with INSTANTIATE_TEST_SUITE_P(TheirView, MainViewContract,
// ::testing::Values(ViewKind{"theirs", &MakeTheirView})).
class MainViewContract : public ::testing::TestWithParam<ViewKind> {
protected:
    void SetUp() override { made_ = GetParam().make(); }

    ViewUnderContract& made() { return *made_; }
    MainView& view() { return made_->View(); }
    // A window of its own, for a case that ends one.
    std::unique_ptr<ViewUnderContract> MakeAnother() const { return GetParam().make(); }

private:
    std::unique_ptr<ViewUnderContract> made_;
};
