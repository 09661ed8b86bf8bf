// The main window's handlers over a recording view: every step that can be
// seen from outside, without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/device_table.h"
#include "drives/drive_inventory.h"
#include "platform/translations.h"
#include "protocol/endpoint_faults.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/window_fixture.h"
#include "ui/main_dialog.h"
#include "ui/main_window_routes.h"

namespace {

constexpr uint8_t kVolumeQuestion = 3;
constexpr uint8_t kSslQuestion = 19;

class MainDialogHandlersTest : public WindowTest {
protected:
    void SetUp() override
    {
        Open({"192.168.0.10", "10.0.0.5"});
        devices.assign(2, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        devices[0].answers = {{kVolumeQuestion, "public:media"}, {kSslQuestion, "1"}};
        devices[1].profile.name = "NAS-FAR";
        devices[1].profile.ipv4 = {192, 168, 0, 40};
        devices[1].profile.hwAddress[5] = 0x40;
        devices[1].profile.dhcpFlag = '1';
        devices[1].profile.gateway = "0.0.0.0";
        devices[1].reachableFrom = {1};
        drives.letters['C'] = {kDriveFixed, "", true};
        drives.Map('Y', "\\\\NAS-OFFICE\\public");
        Attach(*lan, devices);
    }

    // The index of the first recorded call equal to `call`, or -1.
    int IndexOf(const std::string& call) const
    {
        const auto found = std::find(view.calls.begin(), view.calls.end(), call);
        return found == view.calls.end() ? -1 : static_cast<int>(found - view.calls.begin());
    }

    // Selects the row at `row` as a click on it would, and runs the handler.
    void Click(int row)
    {
        if (row == kNoRow) {
            view.selectedRow.erase(kDeviceTable);
        } else {
            view.selectedRow[kDeviceTable] = row;
        }
        OnDeviceTableClick(window);
    }
};

TEST_F(MainDialogHandlersTest, StartUpFillsTheDriveBoxThenDiscoversThenFocusesTheTable)
{
    size_t callsAtFirstSend = 0;
    auto devicesHear = lan->onSend;
    lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
        if (callsAtFirstSend == 0) callsAtFirstSend = view.calls.size();
        // While the discovery runs, Refresh is disabled, the window busy and
        // the progress line says where it searches.
        EXPECT_FALSE(view.IsEnabled(kRefreshButton));
        EXPECT_TRUE(view.busy);
        EXPECT_EQ(view.progress, "Searching through 192.168.0.10 and 10.0.0.5\u2026");
        devicesHear(datagram);
    };
    window.Initialise();

    const int driveList = IndexOf(
        "set-items 1013 Z:|Y: \\\\NAS-OFFICE\\public|X:|W:|V:|U:|T:|S:|R:|Q:|P:|O:|"
        "N:|M:|L:|K:|J:|I:|H:|G:|F:|E:|D:");
    ASSERT_GE(driveList, 0);
    EXPECT_EQ(view.lists[kDriveLetterChoice].chosen, 0);
    EXPECT_LT(static_cast<size_t>(driveList), callsAtFirstSend) << "the drive box comes before the discovery";
    EXPECT_EQ(view.rows[kDeviceTable],
              (std::vector<std::vector<std::string>>{{"NAS-OFFICE", "192.168.0.32", "255.255.255.0", "192.168.0.1"},
                                                     {"NAS-FAR", "192.168.0.40", "255.255.255.0", "0.0.0.0"}}));
    EXPECT_TRUE(view.IsEnabled(kRefreshButton));
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.progress, "");
    EXPECT_EQ(view.CallsStartingWith("progress "),
              std::vector<std::string>{"progress Searching through 192.168.0.10 and 10.0.0.5\u2026 1040"});
    EXPECT_EQ(window.deviceSelected, 0);
    EXPECT_EQ(view.calls.back(), "focus 1000");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(MainDialogHandlersTest, RefreshEmptiesTheBoxesAndLeavesTheLastClicksStateAlone)
{
    window.Initialise();
    Click(1);
    view.calls.clear();
    devices.pop_back();
    RefreshDeviceTable(window);

    EXPECT_EQ(view.calls[0], "delete-rows 1000");
    EXPECT_EQ(view.calls[1], "delete-rows 1001");
    for (int field : {kAddressField, kNetmaskField, kGatewayField}) EXPECT_EQ(view.FieldText(field), "blank");
    EXPECT_EQ(view.RowCount(kDeviceTable), 1);
    EXPECT_EQ(view.RowCount(kVolumeTable), 0);
    EXPECT_EQ(window.deviceSelected, 0);
    // Only Refresh itself was enabled and disabled.
    EXPECT_EQ(view.CallsStartingWith("enable"), (std::vector<std::string>{"enable 1002 0", "enable 1002 1"}));
    EXPECT_EQ(view.CallsStartingWith("choose"), std::vector<std::string>{});
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.40");

    window.deviceSelected = 1;
    RefreshDeviceTable(window, true);
    EXPECT_EQ(window.deviceSelected, 1) << "kept after a static address change";
}

TEST_F(MainDialogHandlersTest, AClickSelectsTheDeviceFillsTheBoxesAndAsksForItsVolumesAndSsl)
{
    window.Initialise();
    ForgetRecorded();
    view.calls.clear();
    Click(0);

    EXPECT_EQ(window.deviceSelected, 1);
    EXPECT_EQ(view.calls[0], "focus 1000");
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
    EXPECT_STREQ(selectionContext.shareHost, "192.168.0.32");
    EXPECT_STREQ(selectionContext.ssl, "1");
    EXPECT_EQ(view.FieldText(kAddressField), "192.168.0.32");
    EXPECT_EQ(view.FieldText(kNetmaskField), "255.255.255.0");
    EXPECT_EQ(view.FieldText(kGatewayField), "192.168.0.1");
    EXPECT_EQ(view.lists[kDhcpChoice].chosen, 0);
    for (int button : {kConnectButton, kDisconnectButton, kConfigButton}) EXPECT_TRUE(view.IsEnabled(button));
    EXPECT_EQ(view.rows[kVolumeTable], (std::vector<std::vector<std::string>>{{"public", "Y:"}, {"media", ""}}));
    // The two questions, in order, inside the busy indication.
    ASSERT_EQ(lan->sent.size(), 2u);
    EXPECT_EQ(lan->sent[0].bytes[21], kVolumeQuestion);
    EXPECT_EQ(lan->sent[1].bytes[21], kSslQuestion);
    EXPECT_LT(IndexOf("busy 1"), IndexOf("busy 0"));
    EXPECT_GT(IndexOf("busy 1"), IndexOf("set-address 1006 192.168.0.32"));
    // The two questions, nominally 2.32 s each when nothing answers.
    EXPECT_EQ(IndexOf("progress Waiting for the device's answer\u2026 4640"), IndexOf("busy 1") + 1);
    EXPECT_EQ(IndexOf("progress-end"), IndexOf("busy 0") - 1);
    EXPECT_GT(IndexOf("delete-rows 1001"), IndexOf("busy 0"));
}

TEST_F(MainDialogHandlersTest, AStaleSslAnswerIsEmptiedBeforeTheSslQuestion)
{
    window.Initialise();
    Click(0);
    ASSERT_STREQ(selectionContext.ssl, "1");
    // The far device gives no ssl answer: the earlier device's "1" must not
    // stay for it, or its web page would be opened over https.
    bool sslAskedWithEmptyField = false;
    auto devicesHear = lan->onSend;
    lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
        if (datagram.bytes[21] == kSslQuestion) sslAskedWithEmptyField = selectionContext.ssl[0] == '\0';
        devicesHear(datagram);
    };
    Click(1);
    EXPECT_TRUE(sslAskedWithEmptyField);
    EXPECT_STREQ(selectionContext.ssl, "");
}

TEST_F(MainDialogHandlersTest, TheDhcpFlagChoosesTheItemAndTheFieldsEnabledState)
{
    struct FlagCase {
        char flag;
        int chosen;
        bool fieldsEnabled;
    };
    const FlagCase cases[] = {{'1', 1, false}, {'0', 0, true}, {'2', 0, true}, {'x', 0, true}};
    for (const FlagCase& c : cases) {
        devices[0].profile.dhcpFlag = c.flag;
        RefreshDeviceTable(window);
        Click(0);
        SCOPED_TRACE(std::string("flag ") + c.flag);
        EXPECT_EQ(view.lists[kDhcpChoice].chosen, c.chosen);
        for (int field : {kAddressField, kNetmaskField, kGatewayField}) {
            EXPECT_EQ(view.IsEnabled(field), c.fieldsEnabled);
        }
    }
}

TEST_F(MainDialogHandlersTest, ADeviceOutsideTheSubnetIsShownButItsButtonsAreDisabled)
{
    window.Initialise();
    Click(1);
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.40");
    EXPECT_EQ(view.FieldText(kAddressField), "192.168.0.40");
    EXPECT_EQ(view.FieldText(kGatewayField), "blank") << "gateway 0.0.0.0 is shown blank";
    for (int button : {kConnectButton, kDisconnectButton, kConfigButton}) EXPECT_FALSE(view.IsEnabled(button));
}

// Every masked octet of the device's address must match the local address
// it answered through, each octet on its own.
TEST_F(MainDialogHandlersTest, TheButtonsNeedEachMaskedOctetToMatchTheLocalAddress)
{
    struct SubnetCase {
        Ipv4 device;
        const char* netmask;
        bool enabled;
    };
    const SubnetCase cases[] = {
        {{192, 168, 0, 32}, "255.255.255.0", true},     {{193, 168, 0, 32}, "255.255.255.0", false},
        {{192, 169, 0, 32}, "255.255.255.0", false},    {{192, 168, 1, 32}, "255.255.255.0", false},
        {{192, 168, 0, 200}, "255.255.255.128", false}, {{192, 168, 0, 100}, "255.255.255.128", true},
        {{192, 168, 1, 32}, "255.255.254.0", true},     {{10, 1, 2, 3}, "0.0.0.0", true},
    };
    window.Initialise();
    for (const SubnetCase& c : cases) {
        devices[0].profile.ipv4 = c.device;
        devices[0].profile.netmask = c.netmask;
        RefreshDeviceTable(window);
        Click(0);
        const std::string device = view.FieldText(kAddressField) + " / " + c.netmask;
        ASSERT_EQ(view.rows[kDeviceTable][0][2], c.netmask) << device;
        for (int button : {kConnectButton, kDisconnectButton, kConfigButton}) {
            EXPECT_EQ(view.IsEnabled(button), c.enabled) << device << ", button " << button;
        }
    }
}

TEST_F(MainDialogHandlersTest, TheTableListsOnlyDevicesOfClassThreeSubclassThree)
{
    const struct {
        const char* name;
        uint8_t classCode;
        uint8_t subclassCode;
    } others[] = {{"PRINTER", 2, 3}, {"CAMERA", 3, 4}, {"NAS-NEW", 3, 3}};
    for (const auto& other : others) {
        ScriptedDevice& device = devices.emplace_back();
        device.profile.kind = 8; // a reply kind that carries class codes
        device.profile.name = other.name;
        device.profile.classCode = other.classCode;
        device.profile.subclassCode = other.subclassCode;
        device.profile.ipv4[3] = static_cast<uint8_t>(50 + devices.size());
        device.profile.hwAddress[5] = static_cast<uint8_t>(0x50 + devices.size());
    }
    Attach(*lan, devices);
    window.Initialise();

    std::vector<std::string> names;
    for (const auto& row : view.rows[kDeviceTable]) names.push_back(row[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"NAS-OFFICE", "NAS-NEW", "NAS-FAR"}));
}

TEST_F(MainDialogHandlersTest, AClickOnNoRowOnlyMarksTheTableClicked)
{
    window.Initialise();
    ForgetRecorded();
    view.calls.clear();
    Click(kNoRow);
    EXPECT_EQ(window.deviceSelected, 1);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"focus 1000", "read-selected-row 1000"}));
    EXPECT_TRUE(lan->sent.empty());
}

TEST_F(MainDialogHandlersTest, ExitFreesTheListThenClosesTheEndpointsThenEndsTheWindow)
{
    window.Initialise();
    int countAtCleanup = -1;
    int endedAtCleanup = 2;
    lan->onCleanup = [&] {
        countAtCleanup = deviceList.count;
        endedAtCleanup = view.ended;
    };
    window.Exit();
    EXPECT_EQ(countAtCleanup, 0);
    EXPECT_EQ(endedAtCleanup, -1);
    EXPECT_EQ(view.ended, 0);
    EXPECT_EQ(lan->closedSockets.size(), 4u);
}

TEST_F(MainDialogHandlersTest, ACloseRequestClosesTheEndpointsAndKeepsTheList)
{
    window.Initialise();
    int countAtCleanup = -1;
    lan->onCleanup = [&] { countAtCleanup = deviceList.count; };
    window.Close();
    EXPECT_EQ(countAtCleanup, 2);
    EXPECT_EQ(lan->closedSockets.size(), 4u);
    EXPECT_EQ(view.ended, -1) << "the front-end ends the window";
}

TEST_F(MainDialogHandlersTest, AnEndpointThatCannotListenIsToldOnceAfterTheFirstDiscovery)
{
    SocketFault fault{};
    CopyTextField(fault.call, "join the group on 10.0.0.5");
    CopyTextField(fault.reason, "No such device");
    lan = std::make_unique<FakeLan>(std::vector<std::string>{"192.168.0.10", "10.0.0.5"});
    lan->receiveFaults["10.0.0.5"] = fault;
    lan->Install(session);
    OpenEndpoints(session);
    Attach(*lan, devices);
    window.Initialise();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              "No device can be found through these local addresses:\n"
              "10.0.0.5: join the group on 10.0.0.5: No such device");
    EXPECT_EQ(dialogs.boxes[0].caption, "Warning");
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_GT(IndexOf("append-row 1000 NAS-OFFICE|192.168.0.32|255.255.255.0|192.168.0.1"), 0);
    RefreshDeviceTable(window);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

// A screen reader hears where the search runs and then what it found, once
// the table holds it (the table may not have the focus); silence is heard as
// its notice, with no count.
TEST_F(MainDialogHandlersTest, WhatADiscoveryFoundIsHeardOnceTheTableIsFilled)
{
    const std::vector<ScriptedDevice> all = devices;
    const struct {
        size_t answering;
        std::vector<std::string> heard;
    } cases[] = {
        {2, {"Searching through 192.168.0.10 and 10.0.0.5\u2026", "Devices found: 2."}},
        {1, {"Searching through 192.168.0.10 and 10.0.0.5\u2026", "Devices found: 1."}},
        {0, {"Searching through 192.168.0.10 and 10.0.0.5\u2026", "No answer: a firewall may block UDP port 13579."}},
    };
    for (const auto& c : cases) {
        devices.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.answering));
        Attach(*lan, devices);
        view.heard.clear();
        view.calls.clear();
        RefreshDeviceTable(window);
        EXPECT_EQ(view.heard, c.heard) << c.answering << " answering";
        const std::vector<std::string> announced = view.CallsStartingWith("announce ");
        if (c.answering == 0) {
            EXPECT_TRUE(announced.empty());
            continue;
        }
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(view.calls.back(), announced[0]) << "said after the last row is in the table";
    }
}

// The table lists one of two devices at an address: the line says so after
// the count, and keeps saying it, for both are heard and the count alone
// would look like every device was listed.
TEST_F(MainDialogHandlersTest, TwoDevicesAtOneAddressAreToldOnTheLineAfterTheCount)
{
    const std::vector<ScriptedDevice> two = devices;
    ScriptedDevice officeTwin = two[0];
    officeTwin.profile.name = "NAS-TWIN";
    officeTwin.profile.hwAddress[5] = 0x66;
    officeTwin.latencyMicroseconds = two[0].latencyMicroseconds + 2000;
    ScriptedDevice farTwin = two[1];
    farTwin.profile.hwAddress[5] = 0x67;
    farTwin.latencyMicroseconds = two[1].latencyMicroseconds + 2000;
    const ScriptedDevice& officeAgain = two[0]; // one device heard twice is no second device
    const struct {
        const char* title;
        std::vector<ScriptedDevice> extra;
        std::string line; // what the line shows after the search; empty: nothing
    } cases[] = {
        {"no twin", {}, ""},
        {"the same device twice", {officeAgain}, ""},
        {"a twin", {officeTwin}, "Two devices answer at 192.168.0.32."},
        {"two twins", {officeTwin, farTwin}, "Two devices at 192.168.0.32 (+1 more)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        devices = two;
        devices.insert(devices.end(), c.extra.begin(), c.extra.end());
        Attach(*lan, devices);
        view.heard.clear();
        RefreshDeviceTable(window);
        EXPECT_EQ(view.RowCount(kDeviceTable), 2);
        std::vector<std::string> heard = {"Searching through 192.168.0.10 and 10.0.0.5\u2026", "Devices found: 2."};
        if (!c.line.empty()) heard.push_back(c.line);
        EXPECT_EQ(view.heard, heard);
        EXPECT_EQ(view.notice, !c.line.empty());
        EXPECT_EQ(view.progress, c.line);
    }
}

// Silence where the program could listen says a firewall may drop the
// answers, until the next exchange; where nothing could listen the warning
// says why, and no notice guesses.
TEST_F(MainDialogHandlersTest, ADiscoveryThatHearsNothingSaysAFirewallMayBlockTheAnswers)
{
    const std::vector<ScriptedDevice> answering = devices;
    devices.clear();
    Attach(*lan, devices);
    window.Initialise();
    EXPECT_TRUE(view.notice);
    EXPECT_EQ(view.progress, "No answer: a firewall may block UDP port 13579.");
    EXPECT_TRUE(dialogs.boxes.empty());

    devices = answering;
    Attach(*lan, devices);
    RefreshDeviceTable(window);
    EXPECT_FALSE(view.notice);
    EXPECT_EQ(view.progress, "");

    SocketFault fault{};
    CopyTextField(fault.call, "bind");
    CopyTextField(fault.reason, "Address already in use");
    lan = std::make_unique<FakeLan>(std::vector<std::string>{"192.168.0.10"});
    lan->receiveFaults["192.168.0.10"] = fault;
    lan->Install(session);
    OpenEndpoints(session);
    RefreshDeviceTable(window);
    EXPECT_FALSE(view.notice);
}

// On Windows the firewall lets each program through by itself, and a copied
// program has no rule: the notice says what to allow, still with the port.
TEST_F(MainDialogHandlersTest, TheNoAnswerNoticeOnWindowsSaysToAllowThisProgram)
{
    devices.clear();
    Attach(*lan, devices);
    const struct {
        bool windows;
        const char* notice;
    } cases[] = {
        {false, "No answer: a firewall may block UDP port 13579."},
        {true, "No answer: allow this app in the firewall, UDP 13579."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        facts.hasWindowsVersion = c.windows;
        facts.version = {2, 6, 1, 7601};
        RefreshDeviceTable(window);
        EXPECT_TRUE(view.notice);
        EXPECT_EQ(view.progress, c.notice);
    }
}

// Run elevated, drives mapped from the window are not the user's: said once
// at start, until the next exchange, whatever the first discovery heard. It
// takes the line from a first no-answer notice, which every silent Refresh
// brings back.
TEST_F(MainDialogHandlersTest, AnElevatedRunIsToldOnceAtStart)
{
    const std::string elevatedNotice = "notice Run as administrator: drives hidden from Explorer.";
    const struct {
        bool elevated;
        bool answers;
        std::vector<std::string> noticesAtStart;
    } cases[] = {
        {false, true, {}},
        {false, false, {"notice No answer: a firewall may block UDP port 13579."}},
        {true, true, {elevatedNotice}},
        {true, false, {"notice No answer: a firewall may block UDP port 13579.", elevatedNotice}},
    };
    const std::vector<ScriptedDevice> answering = devices;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "elevated " << c.elevated << ", answers " << c.answers);
        view.calls.clear();
        facts.elevated = c.elevated;
        devices = c.answers ? answering : std::vector<ScriptedDevice>{};
        Attach(*lan, devices);
        window.Initialise();
        EXPECT_EQ(view.CallsStartingWith("notice "), c.noticesAtStart);
        EXPECT_EQ(view.notice, !c.noticesAtStart.empty());
        if (!c.noticesAtStart.empty()) {
            EXPECT_EQ("notice " + view.progress, c.noticesAtStart.back());
        }
        EXPECT_EQ(view.calls.back(), "focus 1000");

        // The next exchanges replace it and never say it again.
        devices = answering;
        Attach(*lan, devices);
        RefreshDeviceTable(window);
        EXPECT_FALSE(view.notice);
        Click(0);
        devices.clear();
        Attach(*lan, devices);
        RefreshDeviceTable(window);
        EXPECT_EQ(view.progress, "No answer: a firewall may block UDP port 13579.");
        const std::vector<std::string> notices = view.CallsStartingWith("notice ");
        EXPECT_EQ(std::count(notices.begin(), notices.end(), elevatedNotice), c.elevated ? 1 : 0);
    }
}

// Both front-ends route through one table: each act reaches its handler,
// seen by the first thing the handler reads or changes and the boxes it
// asks for; an act the table does not name runs nothing.
// A copy asks nothing and changes nothing: the device of the row it is
// for, or that volume's share path with its letter when mapped, goes to the
// clipboard, whichever row is selected.
TEST_F(MainDialogHandlersTest, ACopyPutsTheDeviceOrVolumeOfItsRowOnTheClipboardAndNothingElse)
{
    window.Initialise();
    for (int row : {kNoRow, 2, 0}) {
        if (row != 0) RouteControlEvent(window, kDeviceTable, ControlEvent::Copied, row);
        RouteControlEvent(window, kVolumeTable, ControlEvent::Copied, row);
    }
    EXPECT_TRUE(view.copied.empty()) << "no such row; no volumes before a device is chosen";

    Click(1);
    Click(0);
    view.copied.clear();
    ForgetRecorded();
    const int selected = window.deviceSelected;
    const std::string address = selectionContext.deviceAddress;
    RouteControlEvent(window, kDeviceTable, ControlEvent::Copied, 0);
    view.selectedRow[kVolumeTable] = 1;
    RouteControlEvent(window, kVolumeTable, ControlEvent::Copied, 0);
    RouteControlEvent(window, kVolumeTable, ControlEvent::Copied, 1);
    RouteControlEvent(window, kVolumeTable, ControlEvent::Copied, 2);
    // The other device's row, while the first stays selected: its DHCP and
    // hardware address.
    RouteControlEvent(window, kDeviceTable, ControlEvent::Copied, 1);
    // The DHCP choice as the box shows it: the run in German (the test
    // unit.copy_in_german) tells the word shown from the one kept.
    const std::string disable = TranslateIn(UserCatalog(), "Disable");
    const std::string enable = TranslateIn(UserCatalog(), "Enable");
    EXPECT_EQ(view.copied,
              (std::vector<std::string>{
                  "NAS-OFFICE\t192.168.0.32\t255.255.255.0\t192.168.0.1\t" + disable + "\t00:11:22:33:44:55",
                  "\\\\NAS-OFFICE\\public\tY:",
                  "\\\\NAS-OFFICE\\media",
                  "NAS-FAR\t192.168.0.40\t255.255.255.0\t0.0.0.0\t" + enable + "\t00:11:22:33:44:40",
              }));
    EXPECT_TRUE(lan->sent.empty());
    EXPECT_EQ(window.deviceSelected, selected);
    EXPECT_EQ(selectionContext.deviceAddress, address);
    EXPECT_EQ(view.SelectedRow(kDeviceTable), 0);
    EXPECT_EQ(view.SelectedRow(kVolumeTable), 1);

    // With the device's row no longer selected, its volumes name no device:
    // nothing goes to the clipboard rather than a path without a host.
    view.copied.clear();
    view.selectedRow[kDeviceTable] = kNoRow;
    RouteControlEvent(window, kVolumeTable, ControlEvent::Copied, 0);
    EXPECT_TRUE(view.copied.empty()) << view.copied.front();
}

// A click on a column title sorts the rows and turns them on the next
// click, asks the devices nothing, and keeps the selected device selected
// and in sight; the rows then stand for their devices wherever they are,
// and a new discovery keeps the order.
TEST_F(MainDialogHandlersTest, ATitleClickSortsTheDevicesAndTheSelectionAndTheActsFollowTheDevice)
{
    const auto names = [this] {
        std::vector<std::string> shown;
        for (int row = 0; row < view.RowCount(kDeviceTable); ++row) shown.push_back(view.rows[kDeviceTable][row][0]);
        return shown;
    };
    window.Initialise();
    ASSERT_EQ(names(), (std::vector<std::string>{"NAS-OFFICE", "NAS-FAR"})) << "the discovery's order";
    EXPECT_EQ(view.sortOrder[kDeviceTable].column, kNoColumn);
    Click(0);
    ForgetRecorded();
    view.copied.clear();
    const std::string volumes = ::testing::PrintToString(view.rows[kVolumeTable]);

    const struct {
        int column;
        std::vector<std::string> names;
        bool descending;
        int selected; // NAS-OFFICE's row
    } clicks[] = {
        {kNameColumn, {"NAS-FAR", "NAS-OFFICE"}, false, 1},
        {kNameColumn, {"NAS-OFFICE", "NAS-FAR"}, true, 0},
        {kIpColumn, {"NAS-OFFICE", "NAS-FAR"}, false, 0},
        {kIpColumn, {"NAS-FAR", "NAS-OFFICE"}, true, 1},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(::testing::PrintToString(click.names));
        EXPECT_TRUE(RouteControlEvent(window, kDeviceTable, ControlEvent::TitleClicked, click.column));
        EXPECT_EQ(names(), click.names);
        EXPECT_EQ(view.sortOrder[kDeviceTable].column, click.column);
        EXPECT_EQ(view.sortOrder[kDeviceTable].descending, click.descending);
        EXPECT_EQ(view.SelectedRow(kDeviceTable), click.selected);
        EXPECT_EQ(view.rowInSight[kDeviceTable], click.selected);
    }
    EXPECT_TRUE(lan->sent.empty()) << "a sort asks nothing";
    EXPECT_EQ(window.deviceSelected, 1);
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
    EXPECT_EQ(::testing::PrintToString(view.rows[kVolumeTable]), volumes);

    // NAS-FAR is now the first row.
    RouteControlEvent(window, kDeviceTable, ControlEvent::Copied, 0);
    EXPECT_EQ(view.copied.back(), "NAS-FAR\t192.168.0.40\t255.255.255.0\t0.0.0.0\tEnable\t00:11:22:33:44:40");
    Click(0);
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.40");
    EXPECT_EQ(view.ChosenItem(kDhcpChoice), 1) << "the box shows NAS-FAR's DHCP";

    RouteControlEvent(window, kRefreshButton, ControlEvent::Clicked);
    EXPECT_EQ(names(), (std::vector<std::string>{"NAS-FAR", "NAS-OFFICE"})) << "a new discovery keeps the order";
    EXPECT_EQ(view.sortOrder[kDeviceTable].column, kIpColumn);
    EXPECT_TRUE(view.sortOrder[kDeviceTable].descending);
    EXPECT_EQ(view.SelectedRow(kDeviceTable), kNoRow) << "a discovery marks no row, as ever";

    // A title the table lacks leaves the rows as they are.
    view.calls.clear();
    EXPECT_TRUE(RouteControlEvent(window, kDeviceTable, ControlEvent::TitleClicked, 4));
    EXPECT_TRUE(view.CallsStartingWith("delete-rows").empty());
}

TEST_F(MainDialogHandlersTest, EachActOnAControlRunsTheHandlerItIsRoutedTo)
{
    struct RouteCase {
        int control;
        ControlEvent event;
        bool routed;
        std::string firstCall; // empty: the handler changes nothing in the view
        std::vector<std::string> dialogs;
        int index = -1; // the row copied, the column whose title is clicked
    };
    const std::string selectDevice = "box Please select a device in the above section.";
    const std::string selectToConfigure = "box Please select a device to configure.";
    const RouteCase cases[] = {
        {kDeviceTable, ControlEvent::Clicked, true, "focus 1000", {}},
        {kRefreshButton, ControlEvent::Clicked, true, "delete-rows 1000", {}},
        {kConfigButton, ControlEvent::Clicked, true, "read-selected-row 1000", {selectToConfigure}},
        {kApplyButton, ControlEvent::Clicked, true, "", {selectDevice}},
        {kDhcpChoice, ControlEvent::Chosen, true, "read-chosen 1015", {}},
        {kConnectButton, ControlEvent::Clicked, true, "read-selected-row 1000", {selectDevice}},
        {kDisconnectButton, ControlEvent::Clicked, true, "read-selected-row 1001", {}},
        {kAboutButton, ControlEvent::Clicked, true, "", {"about"}},
        {kDhcpChoice, ControlEvent::Clicked, false, "", {}},
        {kDriveLetterChoice, ControlEvent::Chosen, false, "", {}},
        {kRefreshButton, ControlEvent::Chosen, false, "", {}},
        {kVolumeTable, ControlEvent::Clicked, false, "", {}},
        {kDeviceTable, ControlEvent::Copied, true, "", {}},
        {kVolumeTable, ControlEvent::Copied, true, "read-selected-row 1000", {}},
        {kDeviceTable, ControlEvent::TitleClicked, true, "read-selected-row 1000", {}, kIpColumn},
        {kVolumeTable, ControlEvent::TitleClicked, false, "", {}},
        {kApplyButton, ControlEvent::Copied, false, "", {}},
        {kExitButton, ControlEvent::Clicked, true, "end 0", {}},
    };
    for (const RouteCase& c : cases) {
        view.calls.clear();
        dialogs.order.clear();
        window.deviceSelected = 0;
        EXPECT_EQ(RouteControlEvent(window, c.control, c.event, c.index), c.routed) << c.control;
        EXPECT_EQ(view.calls.empty() ? std::string() : view.calls.front(), c.firstCall) << c.control;
        EXPECT_EQ(dialogs.order, c.dialogs) << c.control;
    }
}

} // namespace
