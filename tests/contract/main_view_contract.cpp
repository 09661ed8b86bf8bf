// What every main view does, whichever widgets it stands on: the handlers
// are written and tested once against it.

#include "tests/contract/main_view_contract.h"

#include <string>
#include <vector>

namespace {

const int kAddressFields[] = {kAddressField, kNetmaskField, kGatewayField};

std::vector<int> PartsOf(MainView& view, int field)
{
    int parts[4] = {-1, -1, -1, -1};
    view.AddressParts(field, parts);
    return {parts, parts + 4};
}

std::vector<std::string> CellsOf(MainView& view, int table, int row, int columns)
{
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) cells.push_back(view.CellText(table, row, column));
    return cells;
}

TEST_P(MainViewContract, TablesTakeRowsCutToTheirColumnsAndGiveBackEveryText)
{
    EXPECT_EQ(view().RowCount(kDeviceTable), 0);
    EXPECT_EQ(view().RowCount(kVolumeTable), 0);
    view().AppendRow(kDeviceTable, {"NAS-OFFICE", "10.77.1.20", "255.255.255.0", "10.77.1.1"});
    view().AppendRow(kDeviceTable, {"NAS-\xc3\x9c", "10.77.1.21", "255.255.0.0", "0.0.0.0", "a fifth cell"});
    view().AppendRow(kDeviceTable, {"NAS-SHORT"});
    const std::string longName(700, 'n');
    view().AppendRow(kVolumeTable, {longName, "Y:"});
    view().AppendRow(kVolumeTable, {"public", ""});

    ASSERT_EQ(view().RowCount(kDeviceTable), 3);
    EXPECT_EQ(CellsOf(view(), kDeviceTable, 0, 4),
              (std::vector<std::string>{"NAS-OFFICE", "10.77.1.20", "255.255.255.0", "10.77.1.1"}));
    EXPECT_EQ(CellsOf(view(), kDeviceTable, 1, 5),
              (std::vector<std::string>{"NAS-\xc3\x9c", "10.77.1.21", "255.255.0.0", "0.0.0.0", ""}))
        << "a cell past the table's columns is not kept";
    EXPECT_EQ(CellsOf(view(), kDeviceTable, 2, 2), (std::vector<std::string>{"NAS-SHORT", ""}));
    EXPECT_EQ(view().CellText(kDeviceTable, 3, 0), "") << "no such row";
    ASSERT_EQ(view().RowCount(kVolumeTable), 2);
    EXPECT_EQ(view().CellText(kVolumeTable, 0, 0), longName);
    EXPECT_EQ(CellsOf(view(), kVolumeTable, 1, 3), (std::vector<std::string>{"public", "", ""}));

    view().DeleteAllRows(kVolumeTable);
    EXPECT_EQ(view().RowCount(kVolumeTable), 0);
    EXPECT_EQ(view().RowCount(kDeviceTable), 3) << "each table on its own";
    view().AppendRow(kVolumeTable, {"media", "G:"});
    EXPECT_EQ(CellsOf(view(), kVolumeTable, 0, 2), (std::vector<std::string>{"media", "G:"}));
}

TEST_P(MainViewContract, TheSelectedRowIsTheUsersWhereverTheTableIsScrolledUntilItsRowsGo)
{
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow);
    for (int row = 0; row < 30; ++row) {
        view().AppendRow(kDeviceTable, {"NAS-" + std::to_string(row), "10.77.1." + std::to_string(row)});
    }
    view().AppendRow(kVolumeTable, {"public", ""});
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow) << "filling selects nothing";

    made().SelectRow(kDeviceTable, 25); // far below what the table shows
    EXPECT_EQ(view().SelectedRow(kDeviceTable), 25);
    EXPECT_EQ(view().SelectedRow(kVolumeTable), kNoRow);
    made().SelectRow(kDeviceTable, 3);
    EXPECT_EQ(view().SelectedRow(kDeviceTable), 3);
    made().SelectRow(kVolumeTable, 0);
    EXPECT_EQ(view().SelectedRow(kVolumeTable), 0);
    EXPECT_EQ(view().SelectedRow(kDeviceTable), 3);
    view().AppendRow(kDeviceTable, {"NAS-LATE"});
    EXPECT_EQ(view().SelectedRow(kDeviceTable), 3) << "a row added below leaves the selection";

    view().DeleteAllRows(kDeviceTable);
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow);
    EXPECT_EQ(view().SelectedRow(kVolumeTable), 0);
    view().AppendRow(kDeviceTable, {"NAS-OFFICE"});
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow) << "new rows come unselected";
}

// A sort fills the rows anew and selects the device that was selected: the
// program's selection is the user's, is the keyboard's row and is scrolled
// to, and it tells no handler (no click runs in these windows).
TEST_P(MainViewContract, ARowSelectedByTheProgramIsSelectedCurrentAndInSight)
{
    for (int row = 0; row < 30; ++row) {
        view().AppendRow(kDeviceTable, {"NAS-" + std::to_string(row), "10.77.1." + std::to_string(row)});
    }
    view().AppendRow(kVolumeTable, {"public", ""});
    made().SelectRow(kDeviceTable, 3);
    for (int row : {27, 0, 29, 12}) {
        SCOPED_TRACE(row);
        view().SelectRow(kDeviceTable, row);
        EXPECT_EQ(view().SelectedRow(kDeviceTable), row);
        EXPECT_EQ(view().CurrentRow(kDeviceTable), row);
        EXPECT_TRUE(made().RowInSight(kDeviceTable, row));
    }
    EXPECT_FALSE(made().RowInSight(kDeviceTable, 29)) << "the table shows fewer rows than it has";
    EXPECT_EQ(view().SelectedRow(kVolumeTable), kNoRow) << "each table on its own";

    view().SelectRow(kDeviceTable, kNoRow);
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow);
    view().SelectRow(kDeviceTable, 30);
    EXPECT_EQ(view().SelectedRow(kDeviceTable), kNoRow) << "no such row, none selected";
}

TEST_P(MainViewContract, TheTitlesShowTheColumnTheRowsAreSortedByAndWhichWay)
{
    const auto shown = [this](int table) {
        const SortOrder order = made().SortShown(table);
        return std::to_string(order.column) + (order.column == kNoColumn ? "" : order.descending ? " down" : " up");
    };
    EXPECT_EQ(shown(kDeviceTable), "-1") << "the discovery's order at first";
    const struct {
        SortOrder order;
        const char* shown = "";
    } steps[] = {
        {{kIpColumn, false}, "1 up"},
        {{kIpColumn, true}, "1 down"},
        {{kGatewayColumn, false}, "3 up"},
        {{kNameColumn, true}, "0 down"},
        {{}, "-1"},
    };
    for (const auto& step : steps) {
        view().ShowSortOrder(kDeviceTable, step.order);
        EXPECT_EQ(shown(kDeviceTable), step.shown);
    }
    view().ShowSortOrder(kDeviceTable, {kNetmaskColumn, false});
    view().DeleteAllRows(kDeviceTable);
    view().AppendRow(kDeviceTable, {"NAS-OFFICE", "10.77.1.20", "255.255.255.0", "10.77.1.1"});
    EXPECT_EQ(shown(kDeviceTable), "2 up") << "rows come and go under the titles";
    EXPECT_EQ(shown(kVolumeTable), "-1");
}

TEST_P(MainViewContract, ATipStaysWithItsCellAndGoesWithItsRows)
{
    view().AppendRow(kVolumeTable, {"public", "Y:"});
    view().AppendRow(kVolumeTable, {"media", "G:"});
    view().SetCellTip(kVolumeTable, 0, 1, "Files in /home/u/Network Drives/Y");
    EXPECT_EQ(made().CellTip(kVolumeTable, 0, 1), "Files in /home/u/Network Drives/Y");
    EXPECT_EQ(made().CellTip(kVolumeTable, 0, 0), "");
    EXPECT_EQ(made().CellTip(kVolumeTable, 1, 1), "");
    view().SetCellTip(kVolumeTable, 1, 1, "Files in /home/u/\xc3\x9c");
    view().SetCellTip(kVolumeTable, 0, 1, "");
    EXPECT_EQ(made().CellTip(kVolumeTable, 0, 1), "") << "an empty tip is none";
    EXPECT_EQ(made().CellTip(kVolumeTable, 1, 1), "Files in /home/u/\xc3\x9c");

    view().SetCellTip(kVolumeTable, 2, 1, "Files for a row not there");
    view().AppendRow(kVolumeTable, {"backup", "X:"});
    EXPECT_EQ(made().CellTip(kVolumeTable, 2, 1), "") << "a tip needs its row";

    view().DeleteAllRows(kVolumeTable);
    view().AppendRow(kVolumeTable, {"public", "Y:"});
    view().AppendRow(kVolumeTable, {"media", "G:"});
    EXPECT_EQ(made().CellTip(kVolumeTable, 1, 1), "") << "a tip goes with its row";
}

TEST_P(MainViewContract, AddressFieldsStartBlankAndHoldAnAddressFirstPartMostSignificant)
{
    const struct {
        uint32_t address;
        std::vector<int> parts;
    } addresses[] = {
        {0x0A4D0114u, {10, 77, 1, 20}},
        {0xC0A80020u, {192, 168, 0, 32}},
        {0u, {0, 0, 0, 0}},
        {0xFFFFFFFFu, {255, 255, 255, 255}},
    };
    for (int field : kAddressFields) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(view().IsAddressBlank(field));
        EXPECT_EQ(PartsOf(view(), field), (std::vector<int>{0, 0, 0, 0})) << "a blank field reads as 0";
        for (const auto& address : addresses) {
            view().SetAddress(field, address.address);
            EXPECT_FALSE(view().IsAddressBlank(field)) << address.address;
            EXPECT_EQ(PartsOf(view(), field), address.parts) << address.address;
        }
        view().BlankAddress(field);
        EXPECT_TRUE(view().IsAddressBlank(field));
        EXPECT_EQ(PartsOf(view(), field), (std::vector<int>{0, 0, 0, 0}));
    }
    view().SetAddress(kNetmaskField, 0xFFFFFF00u);
    EXPECT_TRUE(view().IsAddressBlank(kAddressField)) << "each field on its own";
    EXPECT_TRUE(view().IsAddressBlank(kGatewayField));
}

TEST_P(MainViewContract, TheFocusGoesToTheControlOrTheAddressPartAskedFor)
{
    for (int control :
         {kRefreshButton, kDeviceTable, kVolumeTable, kDriveLetterChoice, kDhcpChoice, kExitButton, kGatewayField}) {
        view().Focus(control);
        EXPECT_EQ(made().FocusedControl(), control);
    }
    for (int field : kAddressFields) {
        for (int part : {2, 0, 3, 1}) {
            SCOPED_TRACE(std::to_string(field) + " part " + std::to_string(part));
            view().FocusAddressPart(field, part);
            EXPECT_EQ(made().FocusedControl(), field);
            EXPECT_EQ(made().FocusedPart(field), part);
        }
    }
    view().Focus(kDeviceTable);
    EXPECT_EQ(made().FocusedControl(), kDeviceTable);
    EXPECT_EQ(made().FocusedPart(kGatewayField), -1);
}

// A button disabled while its own work runs has the focus back when the
// work ends; the focus the program moved meanwhile stays where it was put.
TEST_P(MainViewContract, AControlDisabledWithTheFocusHasItBackWhenEnabledAgain)
{
    for (int control : {kRefreshButton, kApplyButton, kConnectButton, kDisconnectButton}) {
        SCOPED_TRACE(control);
        view().Focus(control);
        view().SetEnabled(control, false);
        EXPECT_FALSE(view().IsEnabled(control));
        view().SetEnabled(control, true);
        EXPECT_EQ(made().FocusedControl(), control);
    }

    view().Focus(kRefreshButton);
    view().SetEnabled(kRefreshButton, false);
    view().Focus(kDeviceTable);
    view().SetEnabled(kRefreshButton, true);
    EXPECT_EQ(made().FocusedControl(), kDeviceTable) << "the program's own move stands";

    view().Focus(kExitButton);
    view().SetEnabled(kRefreshButton, false);
    view().SetEnabled(kRefreshButton, true);
    EXPECT_EQ(made().FocusedControl(), kExitButton) << "a control without the focus takes none";
}

TEST_P(MainViewContract, ListsKeepTheirItemsInOrderTheDhcpOneFromTheTemplateNoneChosen)
{
    ASSERT_EQ(view().ItemCount(kDhcpChoice), 2);
    EXPECT_EQ(view().ItemText(kDhcpChoice, 0), "Disable");
    EXPECT_EQ(view().ItemText(kDhcpChoice, 1), "Enable");
    EXPECT_EQ(view().ChosenItem(kDhcpChoice), kNoItem);
    EXPECT_EQ(view().ItemCount(kDriveLetterChoice), 0);
    EXPECT_EQ(view().ChosenItem(kDriveLetterChoice), kNoItem);

    view().SetItems(kDriveLetterChoice, {"Z:", "Y: \\\\NAS-\xc3\x9c\\public", "M:"});
    ASSERT_EQ(view().ItemCount(kDriveLetterChoice), 3);
    EXPECT_EQ(view().ItemText(kDriveLetterChoice, 0), "Z:");
    EXPECT_EQ(view().ItemText(kDriveLetterChoice, 1), "Y: \\\\NAS-\xc3\x9c\\public");
    EXPECT_EQ(view().ItemText(kDriveLetterChoice, 2), "M:") << "the drive list keeps its order";
    EXPECT_EQ(view().ItemText(kDriveLetterChoice, 3), "") << "no such item";
    EXPECT_EQ(view().ChosenItem(kDriveLetterChoice), kNoItem);

    view().ChooseItem(kDriveLetterChoice, 2);
    view().ChooseItem(kDhcpChoice, 1);
    EXPECT_EQ(view().ChosenItem(kDriveLetterChoice), 2);
    EXPECT_EQ(view().ChosenItem(kDhcpChoice), 1);
    view().ChooseItem(kDriveLetterChoice, kNoItem);
    EXPECT_EQ(view().ChosenItem(kDriveLetterChoice), kNoItem);

    view().ChooseItem(kDriveLetterChoice, 0);
    view().SetItems(kDriveLetterChoice, {"Q:"});
    EXPECT_EQ(view().ItemCount(kDriveLetterChoice), 1);
    EXPECT_EQ(view().ItemText(kDriveLetterChoice, 0), "Q:");
    EXPECT_EQ(view().ChosenItem(kDriveLetterChoice), kNoItem) << "new items come unchosen";
    EXPECT_EQ(view().ChosenItem(kDhcpChoice), 1);
    view().SetItems(kDriveLetterChoice, {});
    EXPECT_EQ(view().ItemCount(kDriveLetterChoice), 0);
}

TEST_P(MainViewContract, EveryControlStartsEnabledAndKeepsTheStateItIsGiven)
{
    const int controls[] = {kDeviceTable,      kVolumeTable,  kRefreshButton, kConnectButton,
                            kDisconnectButton, kAddressField, kApplyButton,   kConfigButton,
                            kExitButton,       kNetmaskField, kGatewayField,  kDhcpChoice,
                            kAboutButton,      kProgressText, kProgressBar,   kDriveLetterChoice};
    for (int control : controls) EXPECT_TRUE(view().IsEnabled(control)) << control;
    for (int control : controls) {
        view().SetEnabled(control, false);
        EXPECT_FALSE(view().IsEnabled(control)) << control;
    }
    view().SetEnabled(kApplyButton, true);
    view().SetEnabled(kNetmaskField, true);
    for (int control : controls) {
        EXPECT_EQ(view().IsEnabled(control), control == kApplyButton || control == kNetmaskField) << control;
    }
    view().SetEnabled(kApplyButton, true);
    EXPECT_TRUE(view().IsEnabled(kApplyButton)) << "enabling twice is enabling";
}

TEST_P(MainViewContract, TheBusyIndicationLastsUntilItsLastBeginningEnds)
{
    EXPECT_FALSE(made().Busy());
    view().SetBusy(true);
    EXPECT_TRUE(made().Busy());
    view().SetBusy(true);
    view().SetBusy(false);
    EXPECT_TRUE(made().Busy()) << "an inner end leaves the outer indication";
    view().SetBusy(false);
    EXPECT_FALSE(made().Busy());
    view().SetBusy(false);
    EXPECT_FALSE(made().Busy());
    view().SetBusy(true);
    EXPECT_TRUE(made().Busy()) << "an end too many is not held against the next beginning";
    {
        BusyIndication inner(view());
        EXPECT_TRUE(made().Busy());
    }
    EXPECT_TRUE(made().Busy());
    view().SetBusy(false);
    EXPECT_FALSE(made().Busy());
}

TEST_P(MainViewContract, TheProgressLineShowsItsTextUntilItsEnd)
{
    EXPECT_FALSE(made().ProgressShown());
    view().ShowProgress("Searching through 192.168.0.10 and 10.0.0.5\u2026", 1040);
    EXPECT_TRUE(made().ProgressShown());
    EXPECT_EQ(made().ProgressText(), "Searching through 192.168.0.10 and 10.0.0.5\u2026");
    view().ShowProgress("Waiting for the device's answer\u2026", 4640);
    EXPECT_TRUE(made().ProgressShown());
    EXPECT_EQ(made().ProgressText(), "Waiting for the device's answer\u2026");
    view().EndProgress();
    EXPECT_FALSE(made().ProgressShown());
    view().EndProgress();
    EXPECT_FALSE(made().ProgressShown());
    view().ShowProgress("Changing the address of NAS-OFFICE\u2026", 0);
    EXPECT_TRUE(made().ProgressShown());
    EXPECT_EQ(made().ProgressText(), "Changing the address of NAS-OFFICE\u2026");
    view().EndProgress();
    EXPECT_FALSE(made().ProgressShown());

    // A notice: the line alone, until the next progress or its end.
    view().ShowNotice("No answer: a firewall may block UDP port 13579.");
    EXPECT_TRUE(made().NoticeShown());
    EXPECT_FALSE(made().ProgressShown());
    EXPECT_EQ(made().ProgressText(), "No answer: a firewall may block UDP port 13579.");
    view().ShowProgress("Searching through 10.0.0.5\u2026", 1040);
    EXPECT_TRUE(made().ProgressShown());
    EXPECT_FALSE(made().NoticeShown());
    view().ShowNotice("No answer: a firewall may block UDP port 13579.");
    view().EndProgress();
    EXPECT_FALSE(made().NoticeShown());
    EXPECT_FALSE(made().ProgressShown());
}

// What Apply leaves after its rediscovery: the notice comes after the
// discovery's progress has ended and its count was announced, and stays.
TEST_P(MainViewContract, ANoticeAfterAnEndedProgressAndAnAnnouncementStaysOnTheLine)
{
    view().ShowProgress("Searching through 10.77.1.1\u2026", 1040);
    view().EndProgress();
    view().Announce("Devices found: 2.");
    view().ShowNotice("NAS-OFFICE now answers at 10.77.1.50.");
    EXPECT_TRUE(made().NoticeShown());
    EXPECT_FALSE(made().ProgressShown());
    EXPECT_EQ(made().ProgressText(), "NAS-OFFICE now answers at 10.77.1.50.");
    EXPECT_EQ(made().LastHeard(), "NAS-OFFICE now answers at 10.77.1.50.");
    view().ShowNotice("NAS-OFFICE takes its address by DHCP.");
    EXPECT_TRUE(made().NoticeShown());
    EXPECT_EQ(made().ProgressText(), "NAS-OFFICE takes its address by DHCP.");
    EXPECT_EQ(made().LastHeard(), "NAS-OFFICE takes its address by DHCP.");
}

// A screen reader hears neither a label's new text nor a table filling out
// of its focus; the view says both, and each text only once.
TEST_P(MainViewContract, AScreenReaderHearsTheLineAsItAppearsOrChangesAndEachAnnouncement)
{
    EXPECT_EQ(made().LastHeard(), "");
    const struct {
        const char* step;
        void (*act)(MainView& view);
        const char* heard;
    } steps[] = {
        {"a progress appears", [](MainView& v) { v.ShowProgress("Searching through 10.0.0.5\u2026", 1040); },
         "Searching through 10.0.0.5\u2026"},
        {"the work ends", [](MainView& v) { v.Announce("Devices found: 2."); }, "Devices found: 2."},
        {"a notice", [](MainView& v) { v.ShowNotice("No answer: a firewall may block UDP port 13579."); },
         "No answer: a firewall may block UDP port 13579."},
        {"the same announcement again", [](MainView& v) { v.Announce("Devices found: 2."); }, "Devices found: 2."},
        {"a progress after an end",
         [](MainView& v) {
             v.EndProgress();
             v.ShowProgress("Waiting for the device's answer\u2026", 4640);
         },
         "Waiting for the device's answer\u2026"},
        {"a new text on the shown line", [](MainView& v) { v.ShowProgress("Changing the address of NAS\u2026", 0); },
         "Changing the address of NAS\u2026"},
    };
    for (const auto& step : steps) {
        step.act(view());
        EXPECT_EQ(made().LastHeard(), step.heard) << step.step;
    }
}

TEST_P(MainViewContract, TheWindowEndsAsOkOrAsCancel)
{
    EXPECT_EQ(made().Ended(), -1);
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        const auto window = MakeAnother();
        EXPECT_EQ(window->Ended(), -1);
        window->View().EndWindow(accepted);
        EXPECT_EQ(window->Ended(), accepted ? 1 : 0);
    }
    EXPECT_EQ(made().Ended(), -1) << "another window's end is not this one's";
}

} // namespace
