// Apply, the DHCP choice and the login dialog over a recording view, the
// fake LAN and scripted devices.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/login_dialog.h"
#include "app/windows_version_name.h"
#include "devices/device_table.h"
#include "drives/drive_inventory.h"
#include "lan/admin_credentials.h"
#include "lan/admin_login.h"
#include "lan/apply_lan_settings.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/window_fixture.h"
#include "ui/main_dialog.h"

namespace {

// The sub-code, at byte 21 of a request, of a login try. Counting it tells how many sets of
// credentials went to the device.
constexpr uint8_t kLoginOrder = 4;
// These are item positions in the DHCP list; kNoItem stands for no choice made.
constexpr int kDisable = 0;
constexpr int kEnable = 1;

// The Windows 95 builds sit on both sides of each boundary: 950 is the plain version, 951 to 1080
// is SP1, 1081 starts OSR2 and 949 has no name. A version outside the table gets the text "unknown
// Windows version" rather than a null pointer.
TEST(WindowsVersionNameTest, NamesEachVersionOfTheTable)
{
    struct VersionCase {
        uint32_t platform, major, minor, build;
        const char* name;
    };
    const VersionCase cases[] = {
        {1, 4, 0, 950, "Windows 95"},
        {1, 4, 0, 951, "Windows 95 SP1"},
        {1, 4, 0, 1080, "Windows 95 SP1"},
        {1, 4, 0, 1081, "Windows 95 OSR2"},
        {1, 4, 0, 949, "unknown Windows version"},
        {1, 4, 10, 1998, "Windows 98"},
        {1, 4, 10, 2182, "Windows 98 SP1"},
        {1, 4, 10, 2183, "Windows 98 SE"},
        {1, 4, 10, 1997, "unknown Windows version"},
        {1, 4, 90, 3000, "Windows ME"},
        {1, 4, 20, 3000, "unknown Windows version"},
        {1, 5, 0, 950, "unknown Windows version"},
        {2, 3, 51, 1057, "Windows NT 3.51"},
        {2, 3, 50, 0, "unknown Windows version"},
        {2, 4, 0, 1381, "Windows NT 4"},
        {2, 4, 1, 0, "unknown Windows version"},
        {2, 5, 0, 2195, "Windows 2000"},
        {2, 5, 1, 2600, "Windows XP"},
        {2, 5, 2, 3790, "unknown Windows version"},
        {2, 6, 0, 6000, "Vista"},
        {2, 6, 1, 7601, "Vista"},
        {2, 6, 2, 9200, "Vista"},
        {2, 10, 0, 19045, "unknown Windows version"},
        {3, 7, 0, 0, "Windows CE"},
        {0, 4, 10, 2222, "unknown Windows version"},
        // Only the low 16 bits of the build count.
        {1, 4, 10, 0x00010000u + 2183, "Windows 98 SE"},
    };
    for (const VersionCase& c : cases) {
        EXPECT_STREQ(WindowsVersionName({c.platform, c.major, c.minor, c.build}), c.name)
            << c.platform << " " << c.major << "." << c.minor << " build " << c.build;
    }
    FakeSystemFacts linux;
    EXPECT_STREQ(GetWindowsVersionName(linux), "unknown Windows version");
}

// A user name or password over sixteen bytes makes the call return 0 with a refusal text and
// leaves both fields empty, even the one that fits: a long password also blanks the user name
// "root". A cut value would be a credential the user did not set.
TEST(AdminCredentialsTest, TheDefaultsComeFromTheSettingsAndTheKeyringAndALongOneIsRefusedNotCut)
{
    // The limit counts UTF-8 bytes, not letters. Eight letters of two bytes fill the sixteen
    // exactly.
    const std::string sixteenBytes = "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f"; // 8 letters
    struct CredentialCase {
        const char* what;
        const char* user;     // the setting, or none
        const char* password; // in the keyring, or none
        bool reachable;
        int result;
        const char* userName;
        const char* kept;
        const char* refusal;
    };
    // The table below keeps c_str() pointers into these strings, so they have to outlive it and
    // stay unchanged.
    const std::string longUser = sixteenBytes + "x";
    const std::string longPassword = "0123456789abcdef" + sixteenBytes.substr(0, 2);
    // Nine letters would pass a limit counted in letters, but they take eighteen bytes.
    const std::string nineLetters = sixteenBytes + "\xc3\xa4";
    const CredentialCase cases[] = {
        {"nothing set", nullptr, nullptr, true, 1, "admin", "", nullptr},
        {"both set", "root", "pw", true, 1, "root", "pw", nullptr},
        {"both at sixteen bytes", sixteenBytes.c_str(), "0123456789abcdef", true, 1, sixteenBytes.c_str(),
         "0123456789abcdef", nullptr},
        {"no keyring", "root", "pw", false, 1, "root", "", nullptr},
        {"a user name of seventeen bytes", longUser.c_str(), "pw", true, 0, "", "", kAdminUserTooLongText},
        {"a password of eighteen bytes", "root", longPassword.c_str(), true, 0, "", "", kAdminPasswordTooLongText},
        {"a password of nine letters in eighteen bytes", nullptr, nineLetters.c_str(), true, 0, "", "",
         kAdminPasswordTooLongText},
    };
    for (const CredentialCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettings settings;
        MemorySecrets secrets;
        if (c.user != nullptr) settings.values[kAdminUserKey] = c.user;
        if (c.password != nullptr) secrets.secrets[kAdminPasswordSecret] = c.password;
        // An unreachable keyring is no error: the result is still 1, with the password left empty
        // even though one is stored.
        secrets.reachable = c.reachable;
        AdminCredentials credentials{};
        const char* refusal = nullptr;
        EXPECT_EQ(DefaultAdminCredentials(settings, secrets, credentials, &refusal), c.result);
        EXPECT_STREQ(credentials.userName, c.userName);
        EXPECT_STREQ(credentials.password, c.kept);
        // EXPECT_STREQ accepts null pointers and finds two of them equal, so the cases without a
        // refusal check that the pointer was left at null.
        EXPECT_STREQ(refusal, c.refusal);

        char userName[kCredentialSize] = {};
        refusal = nullptr;
        // This call reads the user name alone, so a password that is too long does not make it
        // fail.
        const bool userFits = c.refusal != kAdminUserTooLongText;
        EXPECT_EQ(DefaultAdminUserName(settings, userName, &refusal), userFits ? 1 : 0);
        EXPECT_STREQ(userName, userFits ? (c.user != nullptr ? c.user : "admin") : "");
    }
}

// Each test starts with two devices in the table, NAS-OFFICE in row 0 and NAS-SECOND in row 1, and
// none selected. Most tests then select a row, set the DHCP choice and the address fields, and
// call ApplyLanSettings; results are read from the boxes, the fields, the table and the datagrams.
// Byte 0 of a datagram tells its kind: 1 is discovery, 3 a request with a sub-code in byte 21, 5
// the order that changes the address.
class LanSettingsTest : public WindowTest {
protected:
    void SetUp() override
    {
        Open({"192.168.0.10"});
        devices.assign(2, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        devices[1].profile.name = "NAS-SECOND";
        // Both devices start from the same scripted defaults, so the address and the last hardware
        // byte are changed to tell them apart. 0x41 is the "41" that ends the hardware address in
        // the question about a held address.
        devices[1].profile.ipv4 = {192, 168, 0, 41};
        devices[1].profile.hwAddress[5] = 0x41;
        Attach(*lan, devices);
        window.Initialise();
    }

    // The row is set before the handler runs, because the handler takes it from the view. Records
    // are dropped after the click, so the counts in a test cover what Apply itself sends and
    // calls.
    void Select(int row)
    {
        view.selectedRow[kDeviceTable] = row;
        OnDeviceTableClick(window);
        ForgetRecorded();
        view.calls.clear();
    }

    // The first member says whether the field is blank. The parts are plain ints, so a test can
    // enter a value outside an octet's range, such as 300.
    void Type(int field, int a, int b, int c, int d) { view.fields[field] = {false, {a, b, c, d}}; }

    int Sent(uint8_t subCode) const
    {
        int n = 0;
        for (const auto& datagram : lan->sent) n += datagram.bytes[0] == 3 && datagram.bytes[21] == subCode;
        return n;
    }

    // Every byte of the field has to be zero; a terminator at the front alone would leave the rest
    // of the password behind.
    bool PasswordWiped() const
    {
        for (char c : selectionContext.password) {
            if (c != '\0') return false;
        }
        return true;
    }

    // Comparing the whole list also catches a box too many, which a look at the last one would
    // miss.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : dialogs.boxes) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(LanSettingsTest, ApplyBeforeAnyClickAsksForASelectionWhateverTheChoice)
{
    view.lists[kDhcpChoice].chosen = kEnable;
    ApplyLanSettings(window);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Please select a device in the above section.");
    EXPECT_EQ(dialogs.boxes[0].caption, "Error");
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Stop);
    EXPECT_EQ(adminLogin, 1);
    // The discovery run by Initialise may still be recorded here, as no Select has cleared it, so
    // a last datagram of kind 1 is allowed.
    EXPECT_TRUE(lan->sent.empty() || lan->sent.back().bytes[0] == 1) << "no request to a device";
}

TEST_F(LanSettingsTest, WithNoChoiceApplyDoesNothing)
{
    Select(0);
    view.lists[kDhcpChoice].chosen = kNoItem;
    ApplyLanSettings(window);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(lan->sent.empty());
}

// With DHCP the device gets an address the program has not chosen, so the selection that rested on
// the old one is given up: the fields are blanked and enabled again, and a second Apply asks for a
// device.
TEST_F(LanSettingsTest, DhcpIgnoresTheFieldsSaysSoBeforeTheRediscoveryAndForgetsTheSelection)
{
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;
    Type(kAddressField, 0, 300, 0, 0); // malformed, and not looked at
    view.BlankAddress(kNetmaskField);
    view.SetEnabled(kAddressField, false);
    // 99 marks that no rediscovery has been seen yet. The first discovery datagram replaces it
    // with the number of boxes shown so far, and later ones leave it alone.
    size_t boxesAtRediscovery = 99;
    // The present hook is what lets the scripted devices answer. The new one notes what it needs
    // and then passes the datagram on, since without that no device would reply.
    auto devicesHear = lan->onSend;
    lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
        if (datagram.bytes[0] == 1 && boxesAtRediscovery == 99) boxesAtRediscovery = dialogs.boxes.size();
        devicesHear(datagram);
    };
    ApplyLanSettings(window);

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"DHCP client enabled."});
    EXPECT_EQ(dialogs.boxes[0].caption, "Confirm");
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxesAtRediscovery, 1u) << "the box comes before the rediscovery";
    EXPECT_TRUE(dialogs.logins.empty()) << "the defaults were accepted";
    EXPECT_EQ(window.deviceSelected, 0);
    for (int field : {kAddressField, kNetmaskField, kGatewayField}) {
        EXPECT_TRUE(view.IsEnabled(field));
        EXPECT_EQ(view.FieldText(field), "blank");
    }
    EXPECT_EQ(view.rows[kDeviceTable][0][1], "192.168.0.77") << "the device under its lease";
    EXPECT_TRUE(view.notice) << "left after the rediscovery";
    EXPECT_EQ(view.progress, "NAS-OFFICE takes its address by DHCP.");
    EXPECT_EQ(view.heard.back(), "NAS-OFFICE takes its address by DHCP.");

    ApplyLanSettings(window);
    EXPECT_EQ(dialogs.boxes.back().text, "Please select a device in the above section.");
}

TEST_F(LanSettingsTest, ABlankIpFieldIsRefusedWithoutAnyRequest)
{
    Select(0);
    view.lists[kDhcpChoice].chosen = kDisable;
    view.BlankAddress(kAddressField);
    ApplyLanSettings(window);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please input IP address!"});
    EXPECT_EQ(dialogs.boxes[0].caption, "Warning");
    EXPECT_EQ(dialogs.boxes[0].icon, MessageIcon::Exclamation);
    // The field is checked before the login, so not even the default credentials have gone out.
    EXPECT_TRUE(lan->sent.empty());
}

TEST_F(LanSettingsTest, AFailedDigitPutsTheFocusInItsPartAndKeepsTheTextsThatPassed)
{
    Select(0);
    view.lists[kDhcpChoice].chosen = kDisable;
    Type(kAddressField, 10, 255, 0, 1);
    ApplyLanSettings(window);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Invalid IP address in 2nd digit. It should be 0-254."});
    EXPECT_EQ(view.focused, kAddressField);
    EXPECT_EQ(view.focusedPart, 1);

    // A marker to show that the stored gateway is not touched while its own check fails. In the
    // call below the address and the netmask pass and are stored, then 255 in the gateway's last
    // part stops Apply.
    CopyTextField(selectionContext.gateway, "9.9.9.9");
    Type(kAddressField, 192, 168, 0, 50);
    Type(kNetmaskField, 255, 255, 255, 0);
    Type(kGatewayField, 192, 168, 0, 255);
    ApplyLanSettings(window);
    EXPECT_EQ(dialogs.boxes.back().text, "Invalid gateway IP address in 4th digit. It should be 1-254.");
    EXPECT_EQ(view.focused, kGatewayField);
    EXPECT_EQ(view.focusedPart, 3);
    EXPECT_STREQ(selectionContext.newAddress, "192.168.0.50");
    EXPECT_STREQ(selectionContext.netmask, "255.255.255.0");
    EXPECT_STREQ(selectionContext.gateway, "9.9.9.9") << "written only after the last check";
    EXPECT_TRUE(lan->sent.empty());
}

TEST_F(LanSettingsTest, AStaticChangeSaysSoOnTheLineEmptiesTheFieldsAndKeepsTheDeviceSelected)
{
    Select(0);
    view.lists[kDhcpChoice].chosen = kDisable;
    Type(kAddressField, 192, 168, 0, 60);
    Type(kNetmaskField, 255, 255, 255, 0);
    view.BlankAddress(kGatewayField);
    // The progress line is overwritten by the end of Apply, so its text is caught at the moment
    // the order, kind 5, is sent.
    std::string progressAtOrder;
    auto devicesHear = lan->onSend;
    lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
        if (datagram.bytes[0] == 5) progressAtOrder = view.progress;
        devicesHear(datagram);
    };
    ApplyLanSettings(window);

    EXPECT_EQ(progressAtOrder, "Changing the address of NAS-OFFICE\u2026");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(dialogs.logins.empty());
    EXPECT_EQ(Sent(kLoginOrder), 1);
    EXPECT_STREQ(selectionContext.gateway, "");
    // The selection follows the device to its new address, which is why the device can stay
    // selected here and not after a change to DHCP.
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.60");
    EXPECT_EQ(window.deviceSelected, 1);
    EXPECT_EQ(view.rows[kDeviceTable][0][1], "192.168.0.60");
    for (int field : {kAddressField, kNetmaskField, kGatewayField}) EXPECT_EQ(view.FieldText(field), "blank");
    // No box, but the line says it worked, after the rediscovery's own words.
    EXPECT_TRUE(view.notice);
    EXPECT_EQ(view.progress, "NAS-OFFICE now answers at 192.168.0.60.");
    EXPECT_EQ(view.heard.back(), "NAS-OFFICE now answers at 192.168.0.60.");

    // Still selected: a second Apply goes straight to the checks.
    ForgetRecorded();
    // The fields were emptied, so the warning about a blank address is expected. A lost selection
    // would bring the box that asks for a device instead.
    ApplyLanSettings(window);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Please input IP address!"});
    EXPECT_TRUE(lan->sent.empty());
}

// One try of the login, as the device ends it.
TEST_F(LanSettingsTest, ALoginTryIsAcceptedRefusedOrUnansweredAsTheDeviceHasIt)
{
    // An empty device password accepts an empty typed one. A wrong password gets an answer and
    // counts as Refused, while a silent device gives Unanswered; the two outcomes are kept apart
    // here although Apply shows the same box for both.
    const struct {
        const char* devicePassword;
        bool answers;
        const char* typed;
        LoginOutcome outcome;
    } cases[] = {
        {"", true, "", LoginOutcome::Accepted},
        {"s3cret", true, "s3cret", LoginOutcome::Accepted},
        {"s3cret", true, "", LoginOutcome::Refused},
        {"", false, "", LoginOutcome::Unanswered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.devicePassword) + (c.answers ? "" : " silent"));
        devices[0].adminPassword = c.devicePassword;
        devices[0].answersLogins = c.answers;
        Select(0);
        SelectionContext& context = window.Session().selectionContext;
        CopyTextField(context.userName, "admin");
        CopyTextField(context.password, c.typed);
        EXPECT_EQ(TryAdminLogin(window.Session()), c.outcome);
        // One try sends one order, even when the device stays silent.
        EXPECT_EQ(Sent(kLoginOrder), 1);
    }
}

// Silence at the login is told as a refusal is, once the user's own
// password went unanswered too; a Cancel of the dialog tells nothing.
TEST_F(LanSettingsTest, ALoginThatGoesUnansweredIsSaid)
{
    devices[0].answersLogins = false;
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;
    dialogs.AnswerLogin("admin", "s3cret");
    ApplyLanSettings(window);
    EXPECT_EQ(dialogs.logins.size(), 1u);
    // The defaults go out first and get no answer, which brings the dialog; the typed password is
    // the second login order and fails the same way.
    EXPECT_EQ(Sent(kLoginOrder), 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Wrong administrator password input!"});
    const bool ordered =
        std::any_of(lan->sent.begin(), lan->sent.end(), [](const auto& datagram) { return datagram.bytes[0] == 5; });
    EXPECT_FALSE(ordered) << "no order after a login that went unanswered";
}

// A device that gave no name is named by its address in what the login is for.
TEST_F(LanSettingsTest, ALoginForADeviceWithoutANameNamesItsAddress)
{
    devices[0].profile.name = "";
    devices[0].adminPassword = "s3cret";
    RefreshDeviceTable(window);
    const auto& rows = view.rows[kDeviceTable];
    // The row is looked up by its empty name, because the change of name may have moved it in the
    // table.
    const auto nameless = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row[0].empty(); });
    ASSERT_NE(nameless, rows.end());
    Select(static_cast<int>(nameless - rows.begin()));
    view.lists[kDhcpChoice].chosen = kEnable;
    // No login answer has been set up, so the dialog ends as Cancel; the purpose text it was given
    // is what this test checks.
    ApplyLanSettings(window);
    ASSERT_EQ(dialogs.loginPurposes.size(), 1u);
    EXPECT_EQ(dialogs.loginPurposes[0], "Administrator login for the device 192.168.0.32, user admin");
}

TEST_F(LanSettingsTest, RefusedDefaultsBringTheDialogInAdministratorMode)
{
    // The default password is empty, so a device with a password of its own refuses it and the
    // dialog has to follow.
    devices[0].adminPassword = "s3cret";
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;

    // A wrong password: refused again, and said so.
    dialogs.AnswerLogin("admin", "wrong");
    ApplyLanSettings(window);
    ASSERT_EQ(dialogs.logins.size(), 1u);
    EXPECT_EQ(dialogs.loginUserNames[0], "admin");
    EXPECT_EQ(dialogs.loginPurposes[0], "Administrator login for the device NAS-OFFICE (192.168.0.32), user admin");
    // In administrator mode the user name is shown but fixed, and the password is what the user
    // can type.
    EXPECT_FALSE(dialogs.logins[0].userNameEnabled);
    EXPECT_EQ(Sent(kLoginOrder), 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Wrong administrator password input!"});
    EXPECT_EQ(dialogs.boxes[0].caption, "Error");
    EXPECT_EQ(window.deviceSelected, 1) << "nothing rebuilt";

    // OK with the right password, at the second dialog.
    dialogs.AnswerLogin("admin", "s3cret");
    ApplyLanSettings(window);
    EXPECT_EQ(dialogs.boxes.back().text, "DHCP client enabled.");
    EXPECT_TRUE(PasswordWiped()) << "the typed password outlived the login";
}

TEST_F(LanSettingsTest, CancelInTheLoginEndsApplyWithNothingMoreSentNoBoxAndTheWindowAsItWas)
{
    devices[0].adminPassword = "s3cret";
    for (int chosen : {kEnable, kDisable}) {
        SCOPED_TRACE(chosen == kEnable ? "DHCP" : "static");
        Select(0);
        view.lists[kDhcpChoice].chosen = chosen;
        Type(kAddressField, 192, 168, 0, 60);
        view.Focus(kApplyButton);
        const auto rowsBefore = view.rows;
        const auto fieldsBefore = view.fields;
        dialogs.boxes.clear();
        dialogs.logins.clear();
        dialogs.loginAnswers.clear(); // no answer: Cancel
        // Counts the datagrams sent once a dialog has been shown, which tells the default login
        // before it from anything sent after Cancel.
        int sentAfterTheDialog = 0;
        auto devicesHear = lan->onSend;
        lan->onSend = [&](const FakeLan::SentDatagram& datagram) {
            if (!dialogs.logins.empty()) ++sentAfterTheDialog;
            devicesHear(datagram);
        };
        ApplyLanSettings(window);
        // The wrapper refers to locals of this round, so the devices' own hook is put back before
        // those go out of scope. Otherwise the next round would also wrap this wrapper.
        lan->onSend = devicesHear;

        EXPECT_EQ(dialogs.logins.size(), 1u);
        EXPECT_EQ(Sent(kLoginOrder), 1) << "only the defaults were tried";
        EXPECT_EQ(sentAfterTheDialog, 0);
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_TRUE(view.rows == rowsBefore) << "no rediscovery";
        EXPECT_EQ(view.fields.size(), fieldsBefore.size());
        for (int field : {kAddressField, kNetmaskField, kGatewayField}) {
            EXPECT_EQ(view.fields[field].blank, fieldsBefore.at(field).blank);
            EXPECT_TRUE(
                std::equal(view.fields[field].parts, view.fields[field].parts + 4, fieldsBefore.at(field).parts));
        }
        EXPECT_EQ(window.deviceSelected, 1);
        EXPECT_EQ(view.focused, kApplyButton);
        EXPECT_FALSE(view.busy);
        EXPECT_EQ(view.progress, "");
        EXPECT_TRUE(PasswordWiped());
    }
}

TEST_F(LanSettingsTest, AnAddressAnotherListedDeviceHoldsIsAskedAboutFirstAndNoSendsNothing)
{
    struct HolderCase {
        const char* title;
        int chosen;
        Ipv4 typed;
        std::vector<int> answers; // none: the default, No
        const char* question;     // nullptr: none asked
        bool applied;
        const char* name; // the changed device's
    };
    const char* const heldQuestion =
        "192.168.0.41 is held by NAS-SECOND (00:11:22:33:44:41). Give NAS-OFFICE this address anyway?";
    const HolderCase cases[] = {
        {"held, the default answer", kDisable, {192, 168, 0, 41}, {}, heldQuestion, false, "NAS-OFFICE"},
        {"held, No", kDisable, {192, 168, 0, 41}, {0}, heldQuestion, false, "NAS-OFFICE"},
        {"held, Yes", kDisable, {192, 168, 0, 41}, {1}, heldQuestion, true, "NAS-OFFICE"},
        {"its own address", kDisable, {192, 168, 0, 32}, {}, nullptr, true, "NAS-OFFICE"},
        {"a free address", kDisable, {192, 168, 0, 60}, {}, nullptr, true, "NAS-OFFICE"},
        {"DHCP, whatever the field holds", kEnable, {192, 168, 0, 41}, {}, nullptr, true, "NAS-OFFICE"},
        // A device that sent no name is called by its address.
        {"held, the device nameless",
         kDisable,
         {192, 168, 0, 41},
         {},
         "192.168.0.41 is held by NAS-SECOND (00:11:22:33:44:41). Give 192.168.0.32 this address anyway?",
         false,
         ""},
    };
    for (const HolderCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case from the same table: the one before may have moved a device.
        devices[0].profile.ipv4 = {192, 168, 0, 32};
        devices[0].profile.dhcpFlag = '0';
        devices[0].profile.name = c.name;
        // Discovers again so that the table takes up the profile just reset. Select then picks the
        // device in row 0 and drops the datagrams this has sent.
        window.Requests().RefreshDevices(false);
        Select(0);
        dialogs.boxes.clear();
        dialogs.questions.clear();
        dialogs.questionAnswers = c.answers;
        view.lists[kDhcpChoice].chosen = c.chosen;
        Type(kAddressField, c.typed[0], c.typed[1], c.typed[2], c.typed[3]);
        Type(kNetmaskField, 255, 255, 255, 0);
        view.BlankAddress(kGatewayField);
        view.Focus(kApplyButton);
        ApplyLanSettings(window);

        if (c.question != nullptr) {
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0].text, c.question);
            EXPECT_EQ(dialogs.questions[0].caption, "Confirm");
        } else {
            EXPECT_TRUE(dialogs.questions.empty());
        }
        EXPECT_EQ(Sent(kLoginOrder), c.applied ? 1 : 0);
        if (c.applied) {
            EXPECT_TRUE(view.notice);
            continue;
        }
        EXPECT_TRUE(lan->sent.empty()) << "nothing sent after No";
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(view.focused, kAddressField);
        EXPECT_EQ(view.focusedPart, 0);
        EXPECT_EQ(view.FieldText(kAddressField), "192.168.0.41") << "the typed address stays";
        EXPECT_EQ(view.RowCount(kDeviceTable), 2);
    }
}

// The device accepts root with pw, so an Apply that ends without a dialog shows that both stored
// values were used, not the built-in admin with an empty password.
TEST_F(LanSettingsTest, TheDefaultsOfTheSettingsAndTheKeyringAreTriedFirst)
{
    devices[0].adminUser = "root";
    devices[0].adminPassword = "pw";
    settings.values[kAdminUserKey] = "root";
    secrets.secrets[kAdminPasswordSecret] = "pw";
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;
    ApplyLanSettings(window);
    EXPECT_TRUE(dialogs.logins.empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"DHCP client enabled."});
    EXPECT_TRUE(PasswordWiped()) << "the keyring's password outlived the login";
}

TEST_F(LanSettingsTest, ADefaultTooLongForTheDeviceStopsApplyBeforeAnyLogin)
{
    struct LongCase {
        const char* user;
        const char* password;
        const char* text;
    };
    const LongCase cases[] = {
        {"operator-of-the-long-name", "pw", kAdminUserTooLongText},
        {"admin", "0123456789abcdefXYZ", kAdminPasswordTooLongText},
    };
    // Selected once for both cases: a refused default leaves the selection alone, so the second
    // case still gets as far as its own text.
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;
    for (const LongCase& c : cases) {
        settings.values[kAdminUserKey] = c.user;
        secrets.secrets[kAdminPasswordSecret] = c.password;
        ForgetRecorded();
        dialogs.boxes.clear();
        ApplyLanSettings(window);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(dialogs.boxes.back().caption, "Error");
        EXPECT_EQ(Sent(kLoginOrder), 0);
        EXPECT_TRUE(dialogs.logins.empty());
    }
}

TEST_F(LanSettingsTest, AnOrderThatGoesUnansweredIsReported)
{
    // The login is still answered and just the order is not, so Apply gets past the login and
    // fails at the change itself.
    devices[0].answersOrders = false;
    Select(0);
    view.lists[kDhcpChoice].chosen = kEnable;
    ApplyLanSettings(window);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Set to dhcp client fail."});

    // There is no new Select, because a failed order keeps the device selected. The same silence
    // is told in different words for a static address.
    view.lists[kDhcpChoice].chosen = kDisable;
    Type(kAddressField, 192, 168, 0, 61);
    Type(kNetmaskField, 255, 255, 255, 0);
    ApplyLanSettings(window);
    EXPECT_EQ(dialogs.boxes.back().text, "Not a valid IP address!");
    EXPECT_EQ(dialogs.boxes.back().icon, MessageIcon::Stop);
}

TEST_F(LanSettingsTest, TheDhcpChoiceEnablesAndDisablesTheFields)
{
    Select(0);
    // Enable comes twice to show that the fields are disabled again after having been enabled.
    const struct {
        int chosen;
        bool enabled;
    } cases[] = {{kEnable, false}, {kDisable, true}, {kEnable, false}};
    for (const auto& c : cases) {
        view.lists[kDhcpChoice].chosen = c.chosen;
        OnDhcpChoiceChanged(window);
        for (int field : {kAddressField, kNetmaskField, kGatewayField}) EXPECT_EQ(view.IsEnabled(field), c.enabled);
    }
    // The calls made in the loop are dropped, so an enable call found below could come only from
    // the missing choice.
    view.calls.clear();
    view.lists[kDhcpChoice].chosen = kNoItem;
    OnDhcpChoiceChanged(window);
    EXPECT_TRUE(view.CallsStartingWith("enable").empty());
}

// In share mode, with adminLogin at 0, the system's version decides who names the user. Windows 98
// and ME show the logon name, cut to sixteen characters and not editable: "a-very-long-logon-name"
// becomes "a-very-long-logo". XP, and a system that is not Windows, show an empty field to type
// into.
TEST_F(LanSettingsTest, TheShareModeOfTheDialogFollowsTheWindowsVersion)
{
    struct ModeCase {
        bool hasVersion;
        WindowsVersionNumbers version;
        std::string logonName;
        const char* shown;
        bool enabled;
        const char* heard; // the purpose as a screen reader says it
    };
    const ModeCase cases[] = {
        // Windows 98 SE
        {true, {1, 4, 10, 2222}, "tester", "tester", false, "Login for the share \\\\NAS\\public, user tester"},
        // ME, cut to the field
        {true,
         {1, 4, 90, 3000},
         "a-very-long-logon-name",
         "a-very-long-logo",
         false,
         "Login for the share \\\\NAS\\public, user a-very-long-logo"},
        // ME, with no logon name to show
        {true, {1, 4, 90, 3000}, "", "", false, "Login for the share \\\\NAS\\public"},
        {true, {2, 5, 1, 2600}, "tester", "", true, "Login for the share \\\\NAS\\public"}, // XP
        {false, {}, "tester", "", true, "Login for the share \\\\NAS\\public"},             // no Windows at all
    };
    adminLogin = 0;
    // The administrator's default name is handed to the dialog as well, but no case expects to see
    // it, as it belongs to the other mode.
    AdminCredentials defaults{};
    const char* refusal = nullptr;
    ASSERT_EQ(DefaultAdminCredentials(settings, secrets, defaults, &refusal), 1);
    for (const ModeCase& c : cases) {
        facts.hasWindowsVersion = c.hasVersion;
        facts.version = c.version;
        facts.logonName = c.logonName;
        ShowLoginDialog(session, dialogs, facts, defaults.userName, "Login for the share \\\\NAS\\public");
        EXPECT_EQ(dialogs.loginUserNames.back(), c.shown);
        EXPECT_EQ(dialogs.logins.back().userNameEnabled, c.enabled);
        EXPECT_EQ(dialogs.loginPurposes.back(), c.heard);
    }

    // Cancel leaves the fields as the caller left them; OK replaces them.
    CopyTextField(selectionContext.userName, "before");
    ShowLoginDialog(session, dialogs, facts, defaults.userName, "");
    EXPECT_STREQ(selectionContext.userName, "before");
    LoginAnswer answer{};
    CopyTextField(answer.userName, "alice");
    CopyTextField(answer.password, "pw");
    // The next dialog takes the answer at the position given by the number already shown, so the
    // list is filled one past that number with the same answer.
    dialogs.loginAnswers.assign(dialogs.logins.size() + 1, answer);
    ShowLoginDialog(session, dialogs, facts, defaults.userName, "");
    EXPECT_STREQ(selectionContext.userName, "alice");
    EXPECT_STREQ(selectionContext.password, "pw");
}

} // namespace
