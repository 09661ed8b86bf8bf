#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/dialog_services.h"
#include "app/main_view.h"

// A main window with no display: it keeps what the handlers put in each
// control and records every call, in order, as a line ("enable 1002 0",
// "append-row 1000 NAS|192.168.0.32|...", "focus 1000"), so a test can see
// what was read and set and in which order.
class RecordingView final : public MainView {
public:
    // The DHCP choice comes filled from the window's template, sorted.
    RecordingView() { lists[kDhcpChoice].items = {"Disable", "Enable"}; }

    struct Field {
        bool blank = true;
        int parts[4] = {0, 0, 0, 0};
    };
    struct List {
        std::vector<std::string> items;
        int chosen = kNoItem;
    };

    std::map<int, std::vector<std::vector<std::string>>> rows; // by table
    std::map<int, int> selectedRow;                            // by table; kNoRow when absent
    std::map<int, int> currentRow;                             // by table; the selected row when absent
    std::map<int, int> rowInSight;                             // by table: the row last scrolled to
    std::map<int, SortOrder> sortOrder;                        // by table, as the titles show it
    std::map<int, Field> fields;
    std::map<int, List> lists;
    std::map<int, bool> disabled;            // absent: enabled
    std::map<std::string, std::string> tips; // by "table row column"
    int focused = 0;
    int focusedPart = -1;
    bool busy = false;
    int busyDepth = 0;    // the beginnings not yet ended
    std::string progress; // the progress line's text, empty when none is shown
    bool notice = false;  // the line shows without its bar
    // What a screen reader heard, in order: the line's new texts and the
    // announcements (only these are calls: "announce TEXT").
    std::vector<std::string> heard;
    int ended = -1; // 1 accepted, 0 cancelled, -1 still running
    std::vector<std::string> calls;
    // What was put on the clipboard, last last.
    std::vector<std::string> copied;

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
    void EndProgress() override;
    void ShowNotice(const std::string& text) override;
    void Announce(const std::string& text) override;
    void EndWindow(bool accepted) override;

    // The field as dotted text, or "blank".
    std::string FieldText(int field) const;
    // The calls that begin with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

private:
    void Record(std::string line) const;
    // The line as a screen reader hears it: only a text new to it.
    void HearLine(const std::string& text);
    mutable std::vector<std::string>* log_ = &calls;
};

// The boxes as asked for, in order; nothing is shown.
class RecordingDialogs final : public DialogServices {
public:
    struct Box {
        std::string text, caption;
        MessageIcon icon;
    };
    std::vector<Box> boxes;
    int aboutBoxes = 0;
    // The login dialogs asked for, and the scripted answers, in order; with
    // no answer left, Cancel.
    std::vector<LoginRequest> logins;
    std::vector<std::string> loginUserNames; // as the requests gave them
    std::vector<std::string> loginPurposes;
    std::vector<LoginAnswer> loginAnswers;
    // One more answer: OK with `user` and `password` typed.
    void AnswerLogin(const char* user, const char* password);
    // The drive-in-use answers, in order; with none left, Cancel.
    std::vector<int> driveInUseAnswers;
    int driveInUseQuestions = 0;
    // The Yes/No questions asked, and the scripted answers, in order; with
    // no answer left, No (the default).
    std::vector<Box> questions;
    std::vector<int> questionAnswers;
    // Every box and dialog, in order: "box TEXT", "question TEXT", "about", "login".
    std::vector<std::string> order;

    void ShowMessage(const char* text, const char* caption, MessageIcon icon) override
    {
        boxes.push_back({text, caption, icon});
        order.push_back(std::string("box ") + text);
    }
    int AskYesNo(const char* text, const char* caption) override
    {
        questions.push_back({text, caption, MessageIcon::Information});
        order.push_back(std::string("question ") + text);
        const size_t asked = questions.size() - 1;
        return asked < questionAnswers.size() ? questionAnswers[asked] : 0;
    }
    void ShowAbout() override
    {
        ++aboutBoxes;
        order.emplace_back("about");
    }
    int RunLoginDialog(const LoginRequest& request, LoginAnswer& answer) override;
    int RunDriveInUseDialog() override
    {
        order.emplace_back("drive-in-use");
        const auto asked = static_cast<size_t>(driveInUseQuestions++);
        return asked < driveInUseAnswers.size() ? driveInUseAnswers[asked] : 0;
    }
};
