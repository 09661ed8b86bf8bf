/*
 * Checks how the state of the drive letters becomes the drive-letter list and the location column
 * of the volume rows, and how names are compared on the way. The fake drives describe what the
 * system would report. A refresh copies that into the session's inventory, and the list and the
 * rows are then built from the inventory, so a change to the fake shows only after another
 * refresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "app/lumora_session.h"
#include "drives/drive_inventory.h"
#include "platform/name_case.h"
#include "protocol/volume_list.h"
#include "tests/fakes/fake_network_drives.h"

namespace {

// Holds a session and the fake drives, and pairs every build with the refresh it depends on.
class DriveInventoryTest : public ::testing::Test {
protected:
    DriveLetterList List()
    {
        RefreshDriveInventory(driveInventory, drives);
        return BuildDriveLetterList(driveInventory, drives);
    }

    // Gives one location per volume, in volume order, with an empty string where no letter leads
    // to the volume. With exactHosts set, letter case counts in host names.
    std::vector<std::string> Locations(const char* name, const char* ip, bool exactHosts = false)
    {
        RefreshDriveInventory(driveInventory, drives);
        std::vector<std::string> locations;
        for (const VolumeRow& row : BuildVolumeRows(driveInventory, volumeList, name, ip, exactHosts)) {
            locations.push_back(row.location);
        }
        return locations;
    }

    // Declared before the two references, which are bound to its members.
    LumoraSession session;
    DriveInventory& driveInventory = session.driveInventory;
    VolumeList& volumeList = session.volumeList;
    FakeNetworkDrives drives;
};

// Z down to C is 24 letters. Three local drives leave 21, so the list runs from Z to F. Connected
// letters stay in the list with their path, but the preselection skips them.
TEST_F(DriveInventoryTest, LocalDrivesAreNotOfferedAndTheFreeLetterNearestZIsChosen)
{
    drives.letters['C'] = {kDriveFixed, "", true};
    drives.letters['D'] = {kDriveFixed, "", true};
    drives.letters['E'] = {kDriveCdRom, "", true};
    const DriveLetterList list = List();
    ASSERT_EQ(list.items.size(), 21u);
    EXPECT_EQ(list.items.front(), "Z:");
    EXPECT_EQ(list.items.back(), "F:");
    EXPECT_EQ(list.selected, 0);

    drives.Map('Z', "\\\\nas\\Volume_1");
    drives.Map('Y', "\\\\nas\\Volume_2");
    const DriveLetterList taken = List();
    EXPECT_EQ(taken.items[0], "Z: \\\\nas\\Volume_1");
    EXPECT_EQ(taken.items[1], "Y: \\\\nas\\Volume_2");
    EXPECT_EQ(taken.selected, 2) << "X is the free letter nearest Z";
}

// Odd character codes (C, E, ...) become removable drives and even ones RAM disks, so both kinds
// are shown to block a letter.
TEST_F(DriveInventoryTest, NoFreeLetterMeansNothingChosen)
{
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        drives.letters[letter] = {letter % 2 ? kDriveRemovable : kDriveRamDisk, "", true};
    }
    const DriveLetterList list = List();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
}

// The host ends at the first backslash after the leading pair, and the rest, sub-folders included,
// is the share. The two refreshes show which entries change and which are kept.
TEST_F(DriveInventoryTest, ConnectionsSplitIntoHostAndShare)
{
    drives.Map('W', "\\\\nas\\before");
    RefreshDriveInventory(driveInventory, drives);
    drives.Map('Y', "\\\\nas\\Volume_1\\sub");
    drives.letters['X'] = {kDriveRemote, "\\\\nas\\gone", false};
    drives.Map('W', "\\\\other"); // no share part: the entry stays as it was
    RefreshDriveInventory(driveInventory, drives);
    // Entries are stored from Z downwards, so Y has index 1 and W index 3.
    const DriveEntry& y = driveInventory.entries['Z' - 'Y'];
    EXPECT_STREQ(y.localName, "Y:");
    EXPECT_STREQ(y.remoteHost, "nas");
    EXPECT_STREQ(y.remoteShare, "Volume_1\\sub");
    EXPECT_STREQ(driveInventory.entries['Z' - 'X'].remoteHost, "") << "unreadable: none";
    EXPECT_STREQ(driveInventory.entries['Z' - 'W'].remoteHost, "nas");
    EXPECT_STREQ(driveInventory.entries['Z' - 'W'].remoteShare, "before");

    // A later read that fails empties the entry.
    drives.letters['Y'].readable = false;
    RefreshDriveInventory(driveInventory, drives);
    EXPECT_STREQ(driveInventory.entries['Z' - 'Y'].remoteShare, "");
}

// A volume gets a letter when the host matches the device's name or address and the whole share
// name matches. Letters are taken from Z downwards and a later match replaces an earlier one, so G
// wins over M for Volume_2.
TEST_F(DriveInventoryTest, VolumesFindTheirLettersByNameOrAddress)
{
    AddVolumesFromAnswer(volumeList, u8"Volume_1:Volume_2:Volume_3:Volume_4:Übersicht");
    drives.Map('Y', "\\\\NAS-ONE\\volume_1");      // by name, share in another case
    drives.Map('M', "\\\\192.168.0.32\\Volume_2"); // by address
    drives.Map('G', "\\\\nas-one\\VOLUME_2");      // later than M: wins
    drives.Map('K', "\\\\NAS-ONE\\Volume_3\\sub"); // a sub-folder is not the share
    drives.Map('Q', "\\\\other\\Volume_4");        // another host
    drives.Map('J', u8"\\\\NAS-ONE\\übersicht");   // beyond ASCII
    // With exact hosts "nas-one" on G no longer equals "NAS-ONE", and Volume_2 falls back to M,
    // which matches by address. Volume_1 still finds Y, because share names go on ignoring case.
    EXPECT_EQ(Locations("NAS-ONE", "192.168.0.32"), (std::vector<std::string>{"Y:", "G:", "", "", "J:"}));
    // After a connection the hosts compare exactly.
    EXPECT_EQ(Locations("NAS-ONE", "192.168.0.32", true), (std::vector<std::string>{"Y:", "M:", "", "", "J:"}));
}

// Device, host and share names compared as the system compares them.
TEST(NameCaseTest, LetterCaseCountsForNothingBeyondAsciiToo)
{
    // In the last two rows the byte FF makes the text invalid UTF-8, so only ASCII letters are
    // folded. "Volume" and "VOLUME" still match, while the bytes of Ü and ü have to be equal and
    // are not.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"public", "PUBLIC", true},
        {u8"Übersicht", u8"übersicht", true},
        {u8"NAS-ÖST", u8"nas-öst", true},
        {u8"CAFÉ", u8"café", true},
        {u8"АРХИВ", u8"архив", true},
        {u8"ΑΡΧΕΙΑ", u8"αρχεια", true},
        {u8"Übersicht", "Ubersicht", false}, // an accent is more than case
        {u8"Übersicht", u8"Übersicht2", false},
        {"", "", true},
        {"", "a", false},
        {"Volume\xFF", "VOLUME\xFF", true}, // not UTF-8: ASCII letters only
        {"\xC3\x9C\xFF", "\xC3\xBC\xFF", false},
    };
    // Both orders are tried, as the result must not depend on which name comes first.
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(SameNameIgnoringCase(a, b), same) << a << " / " << b;
        EXPECT_EQ(SameNameIgnoringCase(b, a), same) << b << " / " << a;
    }
}

} // namespace
