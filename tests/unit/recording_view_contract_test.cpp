// The recording view held to the contract the real windows keep.

#include <memory>
#include <string>

#include "tests/contract/main_view_contract.h"
#include "tests/fakes/recording_view.h"

namespace {

class RecordingViewUnderContract final : public ViewUnderContract {
public:
    MainView& View() override { return view_; }
    void SelectRow(int table, int row) override { view_.selectedRow[table] = row; }
    int FocusedControl() const override { return view_.focused; }
    int FocusedPart(int field) const override { return view_.focused == field ? view_.focusedPart : -1; }
    std::string CellTip(int table, int row, int column) const override
    {
        const auto found =
            view_.tips.find(std::to_string(table) + " " + std::to_string(row) + " " + std::to_string(column));
        return found != view_.tips.end() ? found->second : std::string();
    }
    bool RowInSight(int table, int row) const override
    {
        const auto found = view_.rowInSight.find(table);
        return found != view_.rowInSight.end() && found->second == row;
    }
    SortOrder SortShown(int table) const override
    {
        const auto found = view_.sortOrder.find(table);
        return found != view_.sortOrder.end() ? found->second : SortOrder{};
    }
    bool Busy() const override { return view_.busy; }
    bool ProgressShown() const override { return !view_.progress.empty() && !view_.notice; }
    bool NoticeShown() const override { return view_.notice; }
    std::string ProgressText() const override { return view_.progress; }
    std::string LastHeard() const override { return view_.heard.empty() ? std::string() : view_.heard.back(); }
    int Ended() const override { return view_.ended; }

private:
    RecordingView view_;
};

std::unique_ptr<ViewUnderContract> MakeRecordingView()
{
    return std::make_unique<RecordingViewUnderContract>();
}

INSTANTIATE_TEST_SUITE_P(RecordingView, MainViewContract, ::testing::Values(ViewKind{"recording", &MakeRecordingView}));

} // namespace
