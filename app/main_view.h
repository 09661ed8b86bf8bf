#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/table_columns.h"

// The main window as its handlers see it, with no toolkit in sight: its
// controls by the ids of the window's template, and what the handlers read
// and change of them. Each front-end makes one over its own widgets; tests
// use a recording one. Texts are UTF-8.
enum ControlId : int {
    kDeviceTable = 1000,
    kVolumeTable = 1001,
    kRefreshButton = 1002,
    kConnectButton = 1003,
    kDisconnectButton = 1004,
    kAddressField = 1006,
    kApplyButton = 1007,
    kConfigButton = 1008,
    kExitButton = 1009,
    kNetmaskField = 1010,
    kGatewayField = 1011,
    kDriveLetterChoice = 1013,
    kDhcpChoice = 1015,
    kAboutButton = 1021,
    kProgressText = 1030,
    kProgressBar = 1031,
};

constexpr int kNoRow = -1;
constexpr int kNoItem = -1;
constexpr int kNoColumn = -1;

// The column a table's rows are sorted by, and which way; with no column,
// the order the rows came in.
struct SortOrder {
    int column = kNoColumn;
    bool descending = false;
};

class MainView {
public:
    virtual ~MainView() = default;

    // Report tables (kDeviceTable, kVolumeTable).
    virtual void DeleteAllRows(int table) = 0;
    virtual void AppendRow(int table, const std::vector<std::string>& cells) = 0;
    virtual int RowCount(int table) const = 0;
    virtual std::string CellText(int table, int row, int column) const = 0;
    // The selected row, whether it is scrolled into sight or not; kNoRow.
    virtual int SelectedRow(int table) const = 0;
    // The row the keyboard is on, selected or not (a table tabbed into has
    // one before any is selected); kNoRow.
    virtual int CurrentRow(int table) const = 0;
    // Selects `row` from the program (no handler hears of it), makes it the
    // keyboard's row and scrolls it into sight; kNoRow selects none.
    virtual void SelectRow(int table, int row) = 0;
    // Marks on the table's column titles the column its rows are sorted by
    // and which way, where a screen reader finds it too; none for kNoColumn.
    virtual void ShowSortOrder(int table, SortOrder order) = 0;
    // A tip shown over one cell (empty: none).
    virtual void SetCellTip(int table, int row, int column, const std::string& tip) = 0;
    // Puts `text` (UTF-8, columns parted by tabs) on the system's clipboard.
    virtual void CopyText(const std::string& text) = 0;

    // Address fields: a 32-bit value, the first part most significant, or blank.
    virtual void SetAddress(int field, uint32_t address) = 0;
    virtual void BlankAddress(int field) = 0;
    virtual bool IsAddressBlank(int field) const = 0;
    // The four parts as typed, an empty part read as 0.
    virtual void AddressParts(int field, int (&parts)[4]) const = 0;
    // The keyboard focus into part `part` (0 to 3), its text selected.
    virtual void FocusAddressPart(int field, int part) = 0;

    // Drop-down lists.
    virtual void SetItems(int list, const std::vector<std::string>& items) = 0;
    virtual int ItemCount(int list) const = 0;
    virtual std::string ItemText(int list, int index) const = 0;
    // The chosen item, or kNoItem. Choosing from here sends no change notice.
    virtual int ChosenItem(int list) const = 0;
    virtual void ChooseItem(int list, int index) = 0;

    // Any control.
    virtual void SetEnabled(int control, bool enabled) = 0;
    virtual bool IsEnabled(int control) const = 0;
    virtual void Focus(int control) = 0;

    // The busy indication, for as long as an exchange blocks the window.
    virtual void SetBusy(bool busy) = 0;
    // A line and a bar between About and Exit that say what the window waits
    // for, the bar filling over `expectedMilliseconds`; gone after EndProgress.
    // A screen reader hears the line's text when it appears or changes.
    virtual void ShowProgress(const std::string& text, int64_t expectedMilliseconds) = 0;
    virtual void EndProgress() = 0;
    // The same line without its bar, saying what the last exchange found;
    // it stays until the next progress replaces it or EndProgress.
    virtual void ShowNotice(const std::string& text) = 0;
    // Has a screen reader say `text` once, where the focus stays: the end of
    // work that shows no box and changes no focused control.
    virtual void Announce(const std::string& text) = 0;
    // Ends the window's modal run, as OK (accepted) or as Cancel.
    virtual void EndWindow(bool accepted) = 0;
};

// The row a copy of `table` from the keyboard (Ctrl+C, or the menu the
// keyboard opens) is for: the selected one, or else the row the keyboard is on.
inline int RowToCopy(const MainView& view, int table)
{
    const int selected = view.SelectedRow(table);
    return selected != kNoRow ? selected : view.CurrentRow(table);
}

// The busy indication for the life of this object.
class BusyIndication {
public:
    explicit BusyIndication(MainView& view) : view_(view) { view_.SetBusy(true); }
    ~BusyIndication() { view_.SetBusy(false); }
    BusyIndication(const BusyIndication&) = delete;
    BusyIndication& operator=(const BusyIndication&) = delete;

private:
    MainView& view_;
};
