#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <tuple>

#include "app/dialog_template.h"
#include "ui/lumora_app.h"
#include "ui/main_window_routes.h"
#include "ui/win32/dialog_dpi_change.h"
#include "ui/win32/live_region.h"
#include "ui/win32/spoken_names.h"
#include "ui/win32/win32_dialogs.h"

// The main window as a native dialog made from template 102, hidden until
// it is shown; the handlers see it through the view, and its events go to
// them as the Qt window routes its own.
class Win32MainWindow final : public MainWindowHost {
public:
    // `dpiChange` asks the dialog manager to leave the volume table's font
    // alone on a density change; tests stand in for the system's.
    explicit Win32MainWindow(HINSTANCE instance, DialogDpiChangeFunction dpiChange = SystemDialogDpiChangeFunction());
    ~Win32MainWindow() override;
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    // --- MainWindowHost ----------------------------------------------------
    DialogServices& Dialogs() override { return *dialogs_; }
    void Attach(MainDialog& dialog) override { dialog_ = &dialog; }
    // Shows the window, painted, in the foreground.
    void Show() override;
    // Shows the window if need be and runs its messages until it ends.
    void RunModal() override;
    // Tests put their own boxes in place of the real ones.
    void SetDialogs(DialogServices& dialogs) { dialogs_ = &dialogs; }

    // --- MainView ----------------------------------------------------------
    void DeleteAllRows(int table) override;
    void AppendRow(int table, const std::vector<std::string>& cells) override;
    int RowCount(int table) const override;
    std::string CellText(int table, int row, int column) const override;
    int SelectedRow(int table) const override;
    int CurrentRow(int table) const override;
    void SelectRow(int table, int row) override;
    void ShowSortOrder(int table, SortOrder order) override;
    void SetCellTip(int table, int row, int column, const std::string& tip) override;
    void CopyText(const std::string& text) override;
    void SetAddress(int field, uint32_t address) override;
    void BlankAddress(int field) override;
    bool IsAddressBlank(int field) const override;
    void AddressParts(int field, int (&parts)[4]) const override;
    void FocusAddressPart(int field, int part) override;
    void SetItems(int list, const std::vector<std::string>& items) override;
    int ItemCount(int list) const override;
    std::string ItemText(int list, int index) const override;
    int ChosenItem(int list) const override;
    void ChooseItem(int list, int index) override;
    void SetEnabled(int control, bool enabled) override;
    bool IsEnabled(int control) const override;
    void Focus(int control) override;
    void SetBusy(bool busy) override;
    void ShowProgress(const std::string& text, int64_t expectedMilliseconds) override;
    void EndWindow(bool accepted) override;
    void EndProgress() override;
    void ShowNotice(const std::string& text) override;
    void Announce(const std::string& text) override;

    // For tests: the dialog, the control of an id, how the window ended.
    HWND Window() const { return window_; }
    HWND Control(int id) const;
    bool Ended() const { return ended_; }
    bool Accepted() const { return accepted_; }
    // A window that is ended may run again (tests only).
    void Reopen() { ended_ = false; }
    // The tip shown over a cell, empty when none.
    std::string CellTip(int table, int row, int column) const;

    // The dialog's messages, for the dialog procedure.
    INT_PTR HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The device table's keys, for its subclass procedure.
    LRESULT HandleDeviceTableKey(HWND table, UINT message, WPARAM wParam, LPARAM lParam);
    // A copy of row `row` of a table, and its context menu with Copy for
    // that row, at `where` on screen.
    void AskForCopy(int table, int row);
    void ShowTableMenu(HWND table, POINT where, int row);

private:
    void Start(HWND window);
    void CheckControls() const;
    void FillListsFromTemplate();
    void AddSystemMenuEntry();
    void SetUpTables();
    void AddItems(int list, const std::vector<std::string>& items, const std::vector<std::string>& shown);
    void SetVolumeFont(int dpi);
    void OnDpiChanged(int dpi);
    void SetVolumeFontAgain();
    void OnCommand(int id, int code);
    void Route(int control, ControlEvent event, int index = -1);
    bool OnNotify(const NMHDR& header, LRESULT& result);
    void OnDeviceTableChange(const NMLISTVIEW& change);
    bool PaintMinimised();
    bool PaintWithFocusRing();
    void AnswerTip(NMHDR& header);
    void StepProgress();
    // The progress line's new text, read out when it appears or changes.
    void SetLine(const std::string& text);

    HINSTANCE instance_;
    DialogTemplate template_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    HFONT volumeFont_ = nullptr;
    DialogDpiChangeFunction dpiChange_;
    // Whether the dialog manager leaves the volume table's font alone when the
    // density changes; where it does not, the font is set again after it.
    bool volumeFontKept_ = false;
    Win32DialogServices nativeDialogs_;
    DialogServices* dialogs_;
    MainDialog* dialog_ = nullptr;
    bool ended_ = false;
    bool accepted_ = false;
    // While the device table handles a key: whether the key moved its
    // selection or its focused row.
    bool inDeviceTableKey_ = false;
    bool movedByKey_ = false;
    int busyDepth_ = 0;
    // The control disabled with the focus, and the one the focus went on to.
    struct ParkedFocus {
        int control = 0;
        HWND heldBy = nullptr;
    };
    ParkedFocus parkedFocus_;
    ULONGLONG progressStarted_ = 0;
    int64_t progressExpected_ = 1;
    std::map<std::tuple<int, int, int>, std::wstring> tips_;
    std::map<int, std::vector<std::string>> itemKeys_; // each list's items as the program set them
    SpokenNames spokenNames_;
    LiveRegion liveLine_;

public:
    // What the line last gave a screen reader to read, for the tests.
    const std::string& LastSpoken() const { return spoken_; }

private:
    std::string spoken_;
};
