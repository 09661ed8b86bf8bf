#include "tests/fakes/recording_view.h"

#include "protocol/bounded_text.h"

#include <algorithm>
#include <iterator>

namespace {

std::string Joined(const std::vector<std::string>& cells)
{
    std::string line;
    // The separator goes before every cell but the first, so "NAS" and "on" give "NAS|on" and no
    // cells give an empty line.
    for (size_t i = 0; i < cells.size(); ++i) line += (i > 0 ? "|" : "") + cells[i];
    return line;
}

// The columns of each table, as the window's tables have them: a cell past
// them is not kept.
size_t ColumnCount(int table)
{
    return table == kDeviceTable ? 4 : 2;
}

} // namespace

void RecordingView::Record(std::string line) const
{
    // Const getters record as well, which works because the log is reached through a pointer and
    // not as a member of the const object.
    log_->push_back(std::move(line));
}

void RecordingView::DeleteAllRows(int table)
{
    Record("delete-rows " + std::to_string(table));
    rows[table].clear();
    selectedRow.erase(table);
    currentRow.erase(table);
    rowInSight.erase(table);
    const std::string prefix = std::to_string(table) + " ";
    for (auto tip = tips.begin(); tip != tips.end();) {
        tip = tip->first.compare(0, prefix.size(), prefix) == 0 ? tips.erase(tip) : std::next(tip);
    }
}

void RecordingView::AppendRow(int table, const std::vector<std::string>& cells)
{
    // The line shows the cells as they were passed, while the stored row is cut to the table's
    // columns: three cells for a two-column table are all logged and two are kept.
    Record("append-row " + std::to_string(table) + " " + Joined(cells));
    rows[table].emplace_back(cells.begin(),
                             cells.begin() + static_cast<ptrdiff_t>(std::min(cells.size(), ColumnCount(table))));
}

int RecordingView::RowCount(int table) const
{
    const auto found = rows.find(table);
    return found == rows.end() ? 0 : static_cast<int>(found->second.size());
}

std::string RecordingView::CellText(int table, int row, int column) const
{
    Record("read-cell " + std::to_string(table) + " " + std::to_string(row) + " " + std::to_string(column));
    const auto found = rows.find(table);
    if (found == rows.end() || row < 0 || row >= static_cast<int>(found->second.size())) return {};
    const auto& cells = found->second[row];
    // A row may hold fewer cells than its table has columns, so the column is checked against the
    // row itself; outside it the text is empty.
    return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

int RecordingView::CurrentRow(int table) const
{
    Record("read-current-row " + std::to_string(table));
    const auto found = currentRow.find(table);
    if (found != currentRow.end()) return found->second;
    const auto selected = selectedRow.find(table);
    return selected == selectedRow.end() ? kNoRow : selected->second;
}

int RecordingView::SelectedRow(int table) const
{
    Record("read-selected-row " + std::to_string(table));
    const auto found = selectedRow.find(table);
    return found == selectedRow.end() ? kNoRow : found->second;
}

void RecordingView::SelectRow(int table, int row)
{
    Record("select-row " + std::to_string(table) + " " + std::to_string(row));
    currentRow.erase(table);
    if (row < 0 || row >= RowCount(table)) {
        selectedRow.erase(table);
        return;
    }
    selectedRow[table] = row;
    rowInSight[table] = row;
}

void RecordingView::ShowSortOrder(int table, SortOrder order)
{
    const char* way = order.column == kNoColumn ? "none" : (order.descending ? "down" : "up");
    Record("sort-order " + std::to_string(table) + " " + std::to_string(order.column) + " " + way);
    sortOrder[table] = order.column == kNoColumn ? SortOrder{} : order;
}

void RecordingView::SetCellTip(int table, int row, int column, const std::string& tip)
{
    const std::string cell = std::to_string(table) + " " + std::to_string(row) + " " + std::to_string(column);
    // A tip for a row that does not exist is logged but not kept. The column is not checked.
    if (row >= 0 && row < RowCount(table)) tips[cell] = tip;
    Record("tip " + cell + " " + tip);
}

void RecordingView::CopyText(const std::string& text)
{
    copied.push_back(text);
    Record("copy " + text);
}

void RecordingView::SetAddress(int field, uint32_t address)
{
    Field& f = fields[field];
    f.blank = false;
    // The highest byte comes first, with shifts of 24, 16, 8 and 0: 0xC0A80020 becomes 192, 168,
    // 0, 32.
    for (int i = 0; i < 4; ++i) f.parts[i] = static_cast<int>((address >> (24 - 8 * i)) & 0xFF);
    // Logged after the parts are stored, since FieldText reads them back from the field.
    Record("set-address " + std::to_string(field) + " " + FieldText(field));
}

void RecordingView::BlankAddress(int field)
{
    // A fresh Field also zeroes the parts, so AddressParts reads four zeros from a blanked field,
    // as from one never set.
    fields[field] = Field{};
    Record("blank-address " + std::to_string(field));
}

bool RecordingView::IsAddressBlank(int field) const
{
    Record("read-blank " + std::to_string(field));
    const auto found = fields.find(field);
    return found == fields.end() || found->second.blank;
}

void RecordingView::AddressParts(int field, int (&parts)[4]) const
{
    Record("read-address " + std::to_string(field));
    const auto found = fields.find(field);
    for (int i = 0; i < 4; ++i) parts[i] = found == fields.end() ? 0 : found->second.parts[i];
}

void RecordingView::FocusAddressPart(int field, int part)
{
    focused = field;
    focusedPart = part;
    Record("focus-part " + std::to_string(field) + " " + std::to_string(part));
}

void RecordingView::SetItems(int list, const std::vector<std::string>& items)
{
    // New items drop the earlier choice, so ChosenItem gives kNoItem until ChooseItem is called
    // again.
    lists[list] = List{items, kNoItem};
    Record("set-items " + std::to_string(list) + " " + Joined(items));
}

int RecordingView::ItemCount(int list) const
{
    const auto found = lists.find(list);
    return found == lists.end() ? 0 : static_cast<int>(found->second.items.size());
}

std::string RecordingView::ItemText(int list, int index) const
{
    Record("read-item " + std::to_string(list) + " " + std::to_string(index));
    const auto found = lists.find(list);
    if (found == lists.end() || index < 0 || index >= static_cast<int>(found->second.items.size())) return {};
    return found->second.items[index];
}

int RecordingView::ChosenItem(int list) const
{
    Record("read-chosen " + std::to_string(list));
    const auto found = lists.find(list);
    return found == lists.end() ? kNoItem : found->second.chosen;
}

void RecordingView::ChooseItem(int list, int index)
{
    // The index is stored as given, without a check against the items; ItemText returns an empty
    // text for one out of range.
    lists[list].chosen = index;
    Record("choose " + std::to_string(list) + " " + std::to_string(index));
}

void RecordingView::SetEnabled(int control, bool enabled)
{
    // Stored inverted, so that a control with no entry counts as enabled.
    disabled[control] = !enabled;
    Record("enable " + std::to_string(control) + " " + (enabled ? "1" : "0"));
}

bool RecordingView::IsEnabled(int control) const
{
    const auto found = disabled.find(control);
    return found == disabled.end() || !found->second;
}

void RecordingView::Focus(int control)
{
    focused = control;
    // Clears the part left by FocusAddressPart; -1 means the focus is on the control as a whole.
    focusedPart = -1;
    Record("focus " + std::to_string(control));
}

void RecordingView::SetBusy(bool isBusy)
{
    // Counted as the windows count it: an inner end leaves the outer one.
    busyDepth = isBusy ? busyDepth + 1 : std::max(0, busyDepth - 1);
    // After two beginnings and one end the depth is 1 and the view is still busy; a surplus end
    // stays at 0.
    busy = busyDepth > 0;
    Record(std::string("busy ") + (isBusy ? "1" : "0"));
}

void RecordingView::HearLine(const std::string& text)
{
    if (text != progress) heard.push_back(text);
}

void RecordingView::ShowProgress(const std::string& text, int64_t expectedMilliseconds)
{
    HearLine(text);
    progress = text;
    notice = false;
    Record("progress " + text + " " + std::to_string(expectedMilliseconds));
}

void RecordingView::EndProgress()
{
    progress.clear();
    notice = false;
    Record("progress-end");
}

void RecordingView::ShowNotice(const std::string& text)
{
    HearLine(text);
    progress = text;
    notice = true;
    Record("notice " + text);
}

void RecordingView::Announce(const std::string& text)
{
    heard.push_back(text);
    Record("announce " + text);
}

void RecordingView::EndWindow(bool accepted)
{
    ended = accepted ? 1 : 0;
    Record(std::string("end ") + (accepted ? "1" : "0"));
}

std::string RecordingView::FieldText(int field) const
{
    const auto found = fields.find(field);
    if (found == fields.end() || found->second.blank) return "blank";
    const int* p = found->second.parts;
    return std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." + std::to_string(p[3]);
}

std::vector<std::string> RecordingView::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const auto& call : calls) {
        // A call shorter than the prefix compares as different, and an empty prefix matches every
        // call.
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
}

void RecordingDialogs::AnswerLogin(const char* user, const char* password)
{
    LoginAnswer answer{};
    CopyTextField(answer.userName, user);
    CopyTextField(answer.password, password);
    loginAnswers.push_back(answer);
}

int RecordingDialogs::RunLoginDialog(const LoginRequest& request, LoginAnswer& answer)
{
    logins.push_back(request);
    // Copied into strings, so a test can read the names after the caller's buffers are gone; a
    // null pointer becomes an empty string.
    loginUserNames.emplace_back(request.userName != nullptr ? request.userName : "");
    loginPurposes.emplace_back(request.purpose != nullptr ? request.purpose : "");
    order.emplace_back("login");
    // The current request is already counted: with one scripted answer, the first login takes
    // index 0 and the second finds 2 > 1 and is cancelled, leaving the answer untouched.
    if (logins.size() > loginAnswers.size()) return 0;
    answer = loginAnswers[logins.size() - 1];
    return 1;
}
