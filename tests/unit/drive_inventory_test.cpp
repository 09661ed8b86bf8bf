#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drives/drive_inventory.h"
#include "protocol/volume_list.h"
#include "tests/fakes/fake_network_drives.h"

namespace {

class DriveInventoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::memset(&driveInventory, 0, sizeof driveInventory);
        FreeVolumeList();
    }

    DriveLetterList List()
    {
        RefreshDriveInventory(drives);
        return BuildDriveLetterList(drives);
    }

    std::vector<std::string> Locations(const char* name, const char* ip, bool exactHosts = false)
    {
        RefreshDriveInventory(drives);
        std::vector<std::string> locations;
        for (const VolumeRow& row : BuildVolumeRows(name, ip, exactHosts)) locations.push_back(row.location);
        return locations;
    }

    FakeNetworkDrives drives;
};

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

TEST_F(DriveInventoryTest, NoFreeLetterMeansNothingChosen)
{
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        drives.letters[letter] = {letter % 2 ? kDriveRemovable : kDriveRamDisk, "", true};
    }
    const DriveLetterList list = List();
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(list.selected, -1);
}

TEST_F(DriveInventoryTest, ConnectionsSplitIntoHostAndShare)
{
    drives.Map('W', "\\\\nas\\before");
    RefreshDriveInventory(drives);
    drives.Map('Y', "\\\\nas\\Volume_1\\sub");
    drives.letters['X'] = {kDriveRemote, "\\\\nas\\gone", false};
    drives.Map('W', "\\\\other");        // no share part: the entry stays as it was
    RefreshDriveInventory(drives);
    const DriveEntry& y = driveInventory.entries['Z' - 'Y'];
    EXPECT_STREQ(y.localName, "Y:");
    EXPECT_STREQ(y.remoteHost, "nas");
    EXPECT_STREQ(y.remoteShare, "Volume_1\\sub");
    EXPECT_STREQ(driveInventory.entries['Z' - 'X'].remoteHost, "") << "unreadable: none";
    EXPECT_STREQ(driveInventory.entries['Z' - 'W'].remoteHost, "nas");
    EXPECT_STREQ(driveInventory.entries['Z' - 'W'].remoteShare, "before");

    // A later read that fails empties the entry.
    drives.letters['Y'].readable = false;
    RefreshDriveInventory(drives);
    EXPECT_STREQ(driveInventory.entries['Z' - 'Y'].remoteShare, "");
}

TEST_F(DriveInventoryTest, VolumesFindTheirLettersByNameOrAddress)
{
    AddVolumesFromAnswer("Volume_1:Volume_2:Volume_3:Volume_4");
    drives.Map('Y', "\\\\NAS-ONE\\volume_1");     // by name, share in another case
    drives.Map('M', "\\\\192.168.0.32\\Volume_2"); // by address
    drives.Map('G', "\\\\nas-one\\VOLUME_2");      // later than M: wins
    drives.Map('K', "\\\\NAS-ONE\\Volume_3\\sub"); // a sub-folder is not the share
    drives.Map('Q', "\\\\other\\Volume_4");        // another host
    EXPECT_EQ(Locations("NAS-ONE", "192.168.0.32"), (std::vector<std::string>{"Y:", "G:", "", ""}));
    // After a connection the hosts compare exactly.
    EXPECT_EQ(Locations("NAS-ONE", "192.168.0.32", true), (std::vector<std::string>{"Y:", "M:", "", ""}));
}

} // namespace
