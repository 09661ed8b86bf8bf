// Connect and Disconnect over a recording view and the network-drive fake.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/login_dialog.h"
#include "devices/device_table.h"
#include "drives/connect_volume.h"
#include "drives/disconnect_drive.h"
#include "drives/drive_inventory.h"
#include "drives/drive_mapping_box.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/window_fixture.h"
#include "ui/main_dialog.h"

namespace {

// Byte 21 of a request datagram, and the key of the scripted device's answer to that request.
// Erasing the entry is how a case leaves the device with no domain to report.
constexpr uint8_t kDomainQuestion = 18;
// An attempt's user name when none was given: the system's own.
const char* const kNoUserGiven = "(none given)";
const char* const kRefusedBox = "Failed to map drive.\nThe server refused the credentials.";

WindowsVersionNumbers Version(uint32_t platform, uint32_t major, uint32_t minor, uint32_t build = 0)
{
    return {platform, major, minor, build};
}

// Each test starts with one device selected and its volumes in rows 0 public, 1 media and 2
// backup. A test scripts what the drive service accepts and what the login dialog answers, picks a
// volume row and a letter, calls ConnectSelectedVolume or DisconnectDrive, and then reads the
// boxes, the recorded calls and attempts, and the view. Y and M lead to this device, X to another
// server, and Z is free.
class DriveMappingTest : public WindowTest {
protected:
    void SetUp() override
    {
        Open({"192.168.0.10"});
        devices.assign(1, ScriptedDevice{});
        devices[0].profile.name = "NAS-OFFICE";
        // Sub-code 3 is the question for the volumes, answered with names joined by colons. Their
        // order gives the row numbers the tests use.
        devices[0].answers = {{3, "public:media:backup"}};
        Attach(*lan, devices);
        drives.letters['C'] = {kDriveFixed, "", true};
        drives.Map('Y', "\\\\NAS-OFFICE\\backup");
        drives.Map('X', "\\\\192.168.0.99\\other");
        // The table built by a click still puts M: beside media, while the table rebuilt after a
        // connection does not; this letter serves to test both.
        drives.Map('M', "\\\\nas-office\\media"); // another case of the host's name
        window.Initialise();
        ClickDevice();
    }

    // The handler takes the selected row from the view, so the row is set first. What the click
    // itself sent and called is dropped afterwards, so later checks count just the connect or
    // disconnect under test.
    void ClickDevice()
    {
        view.selectedRow[kDeviceTable] = 0;
        OnDeviceTableClick(window);
        drives.calls.clear();
        drives.attempts.clear();
        ForgetRecorded();
    }

    // Chooses the drive-list item that starts with `letter`.
    void ChooseLetter(char letter)
    {
        const auto& items = view.lists[kDriveLetterChoice].items;
        for (size_t i = 0; i < items.size(); ++i) {
            // Compares the first character alone, so 'Z' finds "Z:" as well as "Z:
            // \\NAS-OFFICE\media". A letter that no item starts with leaves the earlier choice
            // standing.
            if (items[i][0] == letter) view.lists[kDriveLetterChoice].chosen = static_cast<int>(i);
        }
    }

    // Leaves one answer ready for the login dialog. A dialog that finds no answer ends as Cancel.
    void Typed(const char* user, const char* password) { dialogs.AnswerLogin(user, password); }

    // Looks through what was sent since the last ForgetRecorded, so a case has to forget earlier
    // traffic for the result to be its own.
    bool AskedForDomain() const
    {
        for (const auto& datagram : lan->sent) {
            if (datagram.bytes[0] == 3 && datagram.bytes[21] == kDomainQuestion) return true;
        }
        return false;
    }

    // What was asked of the service that changes a letter, in order.
    std::vector<std::string> Changes() const
    {
        std::vector<std::string> changes;
        for (const auto& call : drives.calls) {
            // With position 0, rfind matches at the start of the text and nowhere else. A plain
            // find for "connect " would also hit inside "disconnect ". Calls that merely read the
            // drives are left out.
            if (call.rfind("connect ", 0) == 0 || call.rfind("disconnect ", 0) == 0) changes.push_back(call);
        }
        return changes;
    }

    std::string LastBox() const { return dialogs.boxes.empty() ? "" : dialogs.boxes.back().text; }
};

// A missing volume row and a missing device row each bring the warning; a missing letter brings
// nothing. The box count runs through the three calls as 1, 2 and still 2.
TEST_F(DriveMappingTest, MissingSelectionsAreWarnedOrIgnored)
{
    ConnectSelectedVolume(window); // a device row, no volume row
    EXPECT_EQ(LastBox(), "Please select a device in the above section.");
    EXPECT_EQ(dialogs.boxes.back().caption, "Warning");
    EXPECT_EQ(dialogs.boxes.back().icon, MessageIcon::Exclamation);

    view.selectedRow.erase(kDeviceTable);
    view.selectedRow[kVolumeTable] = 0;
    ConnectSelectedVolume(window);
    EXPECT_EQ(dialogs.boxes.size(), 2u);

    view.selectedRow[kDeviceTable] = 0;
    view.lists[kDriveLetterChoice].chosen = kNoItem;
    ConnectSelectedVolume(window);
    EXPECT_EQ(dialogs.boxes.size(), 2u) << "no letter chosen: nothing said";
    EXPECT_TRUE(Changes().empty());
    // Zero is the share mode of the login dialog. Apply sets the same flag to 1, so Connect needs
    // it at 0 for its own login.
    EXPECT_EQ(adminLogin, 0);
}

// Y already leads to backup, and the test tries to give it to public, first with the default
// answer and then with Yes. The order of the changes matters: the old connection has to go before
// the new one can take the letter.
TEST_F(DriveMappingTest, ALetterInUseIsAskedAboutFirst)
{
    view.selectedRow[kVolumeTable] = 0;
    ChooseLetter('Y');
    ConnectSelectedVolume(window);
    EXPECT_EQ(dialogs.driveInUseQuestions, 1);
    EXPECT_TRUE(Changes().empty()) << "Cancel leaves the connection alone";
    EXPECT_EQ(driveInUseAnswer, 0);

    // Answers are matched to questions by position: entry 0 belongs to the question already asked
    // above, and entry 1 is the Yes for the next one.
    dialogs.driveInUseAnswers = {0, 1};
    ConnectSelectedVolume(window);
    EXPECT_EQ(Changes(), (std::vector<std::string>{"disconnect Y forget force", "connect Y \\\\NAS-OFFICE\\public"}));
    EXPECT_EQ(LastBox(), "Successfully mapped drive.");

    // A bare drive name is never asked about, and is still dropped first.
    drives.calls.clear();
    view.selectedRow[kVolumeTable] = 1;
    ChooseLetter('Z');
    ConnectSelectedVolume(window);
    EXPECT_EQ(dialogs.driveInUseQuestions, 2);
    EXPECT_EQ(Changes().at(0), "disconnect Z forget force");
}

// The table runs the whole connection with the attempts refused up to a chosen one. For XP with
// domain OFFICE, attempt 1 is OFFICE\tester without a password and is refused, the login dialog
// yields alice, and attempt 2 is OFFICE\alice with a password and is taken. In the 6.x cases the
// second attempt gives no user name and lets the system ask, so the dialog stays away. NT 4 shows
// the dialog first, repeats the same credentials six times and does not ask the device for a
// domain.
TEST_F(DriveMappingTest, EachVersionTriesItsCredentialsInItsOrder)
{
    struct PathCase {
        const char* title;
        bool hasVersion;
        WindowsVersionNumbers version;
        const char* domain;  // the device's answer, or nullptr for none
        int acceptedAttempt; // 1-based; 0: none accepted
        // One entry per expected attempt, in order. An empty string is a user name that was given
        // and is empty, which differs from giving none, shown as kNoUserGiven.
        std::vector<std::string> users;
        std::vector<bool> passwordGiven;
        int logins;
        bool interactiveLast;
        bool domainAsked;
    };
    const PathCase cases[] = {
        {"XP, no domain, taken at once", true, Version(2, 5, 1), nullptr, 1, {""}, {true}, 0, false, true},
        {"XP, no domain, refused first",
         true,
         Version(2, 5, 1),
         nullptr,
         2,
         {"", "alice"},
         {true, true},
         1,
         false,
         true},
        {"XP, domain OFFICE",
         true,
         Version(2, 5, 1),
         "OFFICE",
         2,
         {"OFFICE\\tester", "OFFICE\\alice"},
         {false, true},
         1,
         false,
         true},
        {"no Windows at all",
         false,
         {},
         "OFFICE",
         2,
         {"OFFICE\\tester", "OFFICE\\alice"},
         {false, true},
         1,
         false,
         true},
        {"Vista: the system asks",
         true,
         Version(2, 6, 1),
         nullptr,
         0,
         {"", kNoUserGiven},
         {true, false},
         0,
         true,
         true},
        // The manifest names no newer system, so Windows 10 and 11 say 6.2.
        {"Windows 10/11: the system asks, with its own credentials first",
         true,
         Version(2, 6, 2, 19045),
         "OFFICE",
         2,
         {"OFFICE\\tester", kNoUserGiven},
         {false, false},
         0,
         true,
         true},
        {"NT 4: the dialog first, six tries",
         true,
         Version(2, 4, 0),
         "OFFICE",
         0,
         {"alice", "alice", "alice", "alice", "alice", "alice"},
         {true, true, true, true, true, true},
         1,
         false,
         false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.title);
        facts.hasWindowsVersion = c.hasVersion;
        facts.version = c.version;
        // Erased before it is set again, or a case without a domain would inherit OFFICE from the
        // case before.
        devices[0].answers.erase(kDomainQuestion);
        if (c.domain != nullptr) devices[0].answers[kDomainQuestion] = c.domain;
        // The accepting rule below goes by the number of attempts, so they are counted from zero
        // in each case. Old logins and unused answers go too, so that the answer typed next
        // belongs to this case's first dialog.
        drives.attempts.clear();
        dialogs.logins.clear();
        dialogs.loginAnswers.clear();
        dialogs.order.clear();
        ForgetRecorded();
        Typed("alice", "pw");
        const int accepted = c.acceptedAttempt;
        // The attempt is recorded before this is asked, so the first one sees a size of 1. With
        // accepted at 0 no size matches and each attempt is refused.
        drives.accepts = [this, accepted](const FakeNetworkDrives::Attempt&) {
            return static_cast<int>(drives.attempts.size()) == accepted;
        };
        // An earlier case may have connected Z. Freeing the letter, reading the inventory and
        // refilling the list have to come in this order, since the list is drawn from the
        // inventory and ChooseLetter picks from the list.
        drives.letters.erase('Z');
        RefreshDriveInventory(driveInventory, drives);
        FillDriveLetterList(view, driveInventory, drives);
        view.selectedRow[kVolumeTable] = 0;
        ChooseLetter('Z');
        ConnectSelectedVolume(window);

        std::vector<std::string> users;
        std::vector<bool> given;
        for (const auto& attempt : drives.attempts) {
            users.push_back(attempt.userGiven ? attempt.userName : kNoUserGiven);
            given.push_back(attempt.passwordGiven);
            EXPECT_EQ(attempt.remotePath, "\\\\NAS-OFFICE\\public");
            EXPECT_NE(attempt.flags & kConnectRemember, 0);
        }
        EXPECT_EQ(users, c.users);
        EXPECT_EQ(given, c.passwordGiven);
        EXPECT_EQ(static_cast<int>(dialogs.logins.size()), c.logins);
        EXPECT_EQ((drives.attempts.back().flags & kConnectInteractive) != 0, c.interactiveLast);
        EXPECT_EQ(AskedForDomain(), c.domainAsked);
        EXPECT_EQ(LastBox(), accepted != 0 ? "Successfully mapped drive." : kRefusedBox);
        // The full array is checked, because a terminator at its front would leave the rest of the
        // password in memory. The size is taken of the array itself; taken of this pointer it
        // would be the size of a pointer.
        const char* const password = selectionContext.password;
        EXPECT_TRUE(std::all_of(password, password + sizeof selectionContext.password, [](char byte) {
            return byte == 0;
        })) << "the typed password outlived the connection";
        if (c.logins > 0 && std::string(c.title).rfind("NT 4", 0) == 0) {
            EXPECT_EQ(dialogs.order.front(), "login") << "the dialog comes before any attempt";
        }
        if (c.logins > 0) {
            EXPECT_TRUE(dialogs.logins[0].userNameEnabled);
            EXPECT_EQ(dialogs.loginPurposes.back(), "Login for the share \\\\NAS-OFFICE\\public");
        }
    }
}

// The state of the window is copied before the call and compared after it, since Cancel has to
// leave the window as it was, whether the dialog comes after an attempt or before the first.
TEST_F(DriveMappingTest, CancelInTheShareLoginEndsConnectWithNoFurtherAttemptAndNoBox)
{
    const struct {
        const char* title;
        WindowsVersionNumbers version;
        size_t attempts; // made before the dialog
    } cases[] = {
        {"XP: the dialog after a refusal", Version(2, 5, 1), 1},
        {"NT 4: the dialog before any attempt", Version(2, 4, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        facts.hasWindowsVersion = true;
        facts.version = c.version;
        drives.attempts.clear();
        dialogs.boxes.clear();
        dialogs.logins.clear();
        dialogs.loginAnswers.clear(); // no answer: Cancel
        drives.accepts = [](const FakeNetworkDrives::Attempt&) { return false; };
        view.selectedRow[kVolumeTable] = 1;
        ChooseLetter('Z');
        view.Focus(kConnectButton);
        const auto items = view.lists[kDriveLetterChoice];
        const auto volumes = view.rows[kVolumeTable];
        ForgetRecorded();
        ConnectSelectedVolume(window);

        EXPECT_EQ(dialogs.logins.size(), 1u);
        EXPECT_EQ(drives.attempts.size(), c.attempts) << "no attempt after Cancel";
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(view.lists[kDriveLetterChoice].items, items.items);
        EXPECT_EQ(view.lists[kDriveLetterChoice].chosen, items.chosen);
        EXPECT_EQ(view.rows[kVolumeTable], volumes);
        EXPECT_EQ(view.selectedRow[kVolumeTable], 1);
        EXPECT_EQ(view.focused, kConnectButton);
        EXPECT_FALSE(view.busy);
    }
}

// The box holds its fixed line and, if there is one, the reason of the last real refusal below it.
// When "Guest refused." is followed by a declined attempt that says "Cancelled.", the declined one
// is passed over and the box ends in "Guest refused.".
TEST_F(DriveMappingTest, AFailureShowsTheLastRefusalsReasonUnderItsOwnText)
{
    struct Refusal {
        const char* reason;
        bool declined; // the user cancelled the system's own prompt
    };
    struct ReasonCase {
        const char* title;
        bool hasVersion;
        WindowsVersionNumbers version;
        bool longDomainUser; // the first attempt's user name is too long to try
        std::vector<Refusal> refusals;
        const char* box;
    };
    const ReasonCase cases[] = {
        {"XP: the attempt after the dialog",
         true,
         Version(2, 5, 1),
         false,
         {{"Guest refused.", false}, {"Wrong password.", false}},
         "Failed to map drive.\nWrong password."},
        {"10/11: the system's own attempt",
         true,
         Version(2, 6, 2),
         false,
         {{"Guest refused.", false}, {"No such share.", false}},
         "Failed to map drive.\nNo such share."},
        {"10/11: its prompt cancelled, the refusal before it stands",
         true,
         Version(2, 6, 2),
         false,
         {{"Guest refused.", false}, {"Cancelled.", true}},
         "Failed to map drive.\nGuest refused."},
        {"10/11: its prompt cancelled with nothing refused before",
         true,
         Version(2, 6, 2),
         true,
         {{"Cancelled.", true}},
         "Failed to map drive."},
        {"no Windows: the service's reason after the dialog",
         false,
         {},
         false,
         {{"The share does not exist.", false}, {"Login refused.", false}},
         "Failed to map drive.\nLogin refused."},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.title);
        facts.hasWindowsVersion = c.hasVersion;
        facts.version = c.version;
        devices[0].answers.erase(kDomainQuestion);
        drives.userName = "tester";
        // A domain of 120 characters, a backslash and a user name of 200 make 321, over the limit
        // of 259. The first attempt is skipped, and the system's own prompt becomes attempt 1.
        if (c.longDomainUser) {
            devices[0].answers[kDomainQuestion] = std::string(120, 'D');
            drives.userName = std::string(200, 'u');
        }
        drives.attempts.clear();
        dialogs.logins.clear();
        dialogs.loginAnswers.clear();
        Typed("alice", "pw");
        drives.accepts = [](const FakeNetworkDrives::Attempt&) { return false; };
        const std::vector<Refusal> refusals = c.refusals;
        drives.refusal = [this, refusals](const FakeNetworkDrives::Attempt&) {
            // The current attempt is already in the list, so its refusal stands at size minus one.
            // An attempt beyond the scripted ones makes at() throw.
            const Refusal& refusal = refusals.at(drives.attempts.size() - 1);
            DriveResult result = DriveFailure(refusal.reason);
            result.declined = refusal.declined ? 1 : 0;
            return result;
        };
        view.selectedRow[kVolumeTable] = 0;
        ChooseLetter('Z');
        ConnectSelectedVolume(window);

        EXPECT_EQ(drives.attempts.size(), c.refusals.size());
        ASSERT_FALSE(dialogs.boxes.empty());
        EXPECT_EQ(LastBox(), c.box);
        EXPECT_EQ(dialogs.boxes.back().caption, "Error");
        EXPECT_EQ(dialogs.boxes.back().icon, MessageIcon::Stop);
    }
}

// Two limits with different outcomes: a server name that is too long ends the connection before
// any attempt, while a user name that is too long costs just the attempt that would have used it.
TEST_F(DriveMappingTest, NamesTooLongForTheirFieldsRefuseTheConnection)
{
    devices[0].profile.name = std::string(64, 'N');
    RefreshDeviceTable(window);
    ClickDevice();
    view.selectedRow[kVolumeTable] = 0;
    ChooseLetter('Z');
    ConnectSelectedVolume(window);
    EXPECT_EQ(LastBox(), "Failed to map drive.");
    EXPECT_TRUE(drives.attempts.empty());

    // A domain and a user name that together pass 259 characters: that
    // attempt is not made; the typed name after the dialog is.
    devices[0].profile.name = "NAS-OFFICE";
    devices[0].answers[kDomainQuestion] = std::string(120, 'D');
    drives.userName = std::string(200, 'u');
    RefreshDeviceTable(window);
    ClickDevice();
    Typed("alice", "pw");
    view.selectedRow[kVolumeTable] = 0;
    ChooseLetter('Z');
    ConnectSelectedVolume(window);
    ASSERT_EQ(drives.attempts.size(), 1u);
    EXPECT_EQ(drives.attempts[0].userName, std::string(120, 'D') + "\\alice");
    EXPECT_EQ(LastBox(), "Successfully mapped drive.");
}

// The same choice is connected twice, refused and then accepted, without selecting anew, so the
// second half also relies on a failure leaving the row and the letter chosen.
TEST_F(DriveMappingTest, AfterSuccessTheListsShowTheNewLetterAndAfterFailureNothingChanges)
{
    drives.accepts = [](const FakeNetworkDrives::Attempt&) { return false; };
    Typed("alice", "wrong");            // a login given, and refused
    view.selectedRow[kVolumeTable] = 1; // media
    ChooseLetter('Z');
    const auto listBefore = view.lists[kDriveLetterChoice].items;
    const auto rowsBefore = view.rows[kVolumeTable];
    ConnectSelectedVolume(window);
    EXPECT_EQ(LastBox(), kRefusedBox);
    EXPECT_EQ(view.lists[kDriveLetterChoice].items, listBefore);
    EXPECT_EQ(view.rows[kVolumeTable], rowsBefore);

    drives.accepts = nullptr;
    ConnectSelectedVolume(window);
    EXPECT_EQ(LastBox(), "Successfully mapped drive.");
    EXPECT_EQ(dialogs.boxes.back().caption, "Confirm");
    EXPECT_EQ(view.lists[kDriveLetterChoice].items[0], "Z: \\\\NAS-OFFICE\\media");
    // Hosts compare exactly here: M's "nas-office" no longer counts, Z does.
    EXPECT_EQ(view.rows[kVolumeTable],
              (std::vector<std::vector<std::string>>{{"public", ""}, {"media", "Z:"}, {"backup", "Y:"}}));
    // The key ends in row and column: media in row 1 now has a letter in column 1 with a tip on
    // it, while public in row 0 has neither.
    EXPECT_EQ(view.tips["1001 1 1"], "Files in ~/Network Drives/Z");
    EXPECT_EQ(view.tips.count("1001 0 1"), 0u);
    for (const auto& datagram : lan->sent) EXPECT_NE(datagram.bytes[21], 3) << "the volumes are not asked again";
}

TEST_F(DriveMappingTest, ARememberedLetterThatIsNotConnectedIsFreeAndConnects)
{
    // The last field is false: the path is remembered but not connected, so the letter does not
    // count as in use.
    drives.letters['W'] = {kDriveRemote, "\\\\gone\\share", false};
    RefreshDriveInventory(driveInventory, drives);
    view.selectedRow[kVolumeTable] = 0;
    ChooseLetter('W');
    EXPECT_EQ(view.ItemText(kDriveLetterChoice, view.lists[kDriveLetterChoice].chosen), "W:");
    ConnectSelectedVolume(window);
    EXPECT_EQ(dialogs.driveInUseQuestions, 0);
    EXPECT_EQ(LastBox(), "Successfully mapped drive.");
    EXPECT_EQ(drives.letters['W'].remotePath, "\\\\NAS-OFFICE\\public");
}

// A selected volume row decides by itself. Row 2 is backup, mapped to Y, so Y is dropped although
// the list stands on X; row 0 has no letter, and the list's X is not taken in its place. The
// list's letter counts when no volume row is selected.
TEST_F(DriveMappingTest, DisconnectTakesTheVolumesLetterElseTheListsAndSaysWhatHappened)
{
    const char* const refused =
        "Unable to disconnect this drive.\nPlease select a drive to disconnect and verify "
        "that the drive is not being accessed.";
    const char* const dropped = "Successfully unmapped drive.";
    struct Case {
        const char* what;
        int volumeRow;   // kNoRow: none selected
        char chosen;     // the drive list's choice; 0 for none
        bool zMapped;    // Z carries the device's first volume
        char dropped;    // the letter the service is asked to drop; 0 for none
        const char* box; // nullptr: nothing said
    };
    const Case cases[] = {
        {"the selected volume's letter wins over the list's", 2, 'X', false, 'Y', dropped},
        {"a volume without a letter: nothing is asked", 0, 'X', false, 0, refused},
        {"no volume row: the list's, another server's share", kNoRow, 'X', false, 'X', dropped},
        {"the preselected free letter has nothing to drop", kNoRow, 'Z', false, 'Z', refused},
        {"Z, the first letter, connected", kNoRow, 'Z', true, 'Z', dropped},
        {"nothing chosen", kNoRow, 0, false, 0, nullptr},
    };
    const auto letters = drives.letters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drives.letters = letters;
        if (c.zMapped) drives.Map('Z', "\\\\NAS-OFFICE\\public");
        // The inventory, the list and, through the click, the volume table are rebuilt from the
        // restored letters. The click comes last because it also forgets the calls these refreshes
        // made.
        RefreshDriveInventory(driveInventory, drives);
        FillDriveLetterList(view, driveInventory, drives);
        ClickDevice();
        if (c.volumeRow == kNoRow) {
            view.selectedRow.erase(kVolumeTable);
        } else {
            view.selectedRow[kVolumeTable] = c.volumeRow;
        }
        if (c.chosen == 0) {
            view.lists[kDriveLetterChoice].chosen = kNoItem;
        } else {
            ChooseLetter(c.chosen);
        }
        const size_t boxes = dialogs.boxes.size();
        DisconnectDrive(window);

        const std::string name = std::string(1, c.dropped) + ":";
        const std::vector<std::string> changes =
            c.dropped != 0 ? std::vector<std::string>{std::string("disconnect ") + c.dropped + " forget force"}
                           : std::vector<std::string>{};
        EXPECT_EQ(Changes(), changes);
        if (c.box == nullptr) {
            EXPECT_EQ(dialogs.boxes.size(), boxes);
            continue;
        }
        ASSERT_EQ(dialogs.boxes.size(), boxes + 1);
        EXPECT_EQ(LastBox(), c.box);
        // This compares pointers, not texts. It works because the table stores the same constants
        // declared above, so a new case has to use them as well.
        if (c.box == refused) {
            EXPECT_EQ(dialogs.boxes.back().caption, "Error");
            EXPECT_EQ(drives.calls, changes) << "nothing is refreshed";
            continue;
        }
        // The letter is a bare drive name again and no volume shows it.
        for (const std::string& item : view.lists[kDriveLetterChoice].items) {
            if (item[0] == c.dropped) {
                EXPECT_EQ(item, name);
            }
        }
        for (const auto& row : view.rows[kVolumeTable]) EXPECT_NE(row[1], name) << row[0];
    }
}

// M leads to media, so that row would lose its letter if the table were rebuilt. Without a
// selected device it is not rebuilt, and the row keeps M: although the letter is gone.
TEST_F(DriveMappingTest, WithoutASelectedDeviceTheVolumeTableIsLeftAsItWas)
{
    view.selectedRow.erase(kDeviceTable);
    view.selectedRow.erase(kVolumeTable);
    ChooseLetter('M');
    const auto rowsBefore = view.rows[kVolumeTable];
    DisconnectDrive(window);
    EXPECT_EQ(LastBox(), "Successfully unmapped drive.");
    EXPECT_EQ(view.rows[kVolumeTable], rowsBefore);
    EXPECT_EQ(view.rows[kVolumeTable][1], (std::vector<std::string>{"media", "M:"})) << "the old location stays";
}

} // namespace
