// The device table's order: what a title click chooses, and the rows it gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/device_order.h"
#include "protocol/bounded_text.h"

namespace {

struct Device {
    const char* name;
    const char* ip;
    const char* netmask;
    const char* gateway;
};

// A discovery's list of `devices`, in their order.
class DiscoveredList {
public:
    // The vector gets its full size before the loop because the links are raw pointers into it:
    // growing it later would leave head and next dangling. An empty input gives a count of 0 and a
    // null head.
    explicit DiscoveredList(const std::vector<Device>& devices) : records_(devices.size())
    {
        for (size_t i = 0; i < devices.size(); ++i) {
            DeviceRecord& record = records_[i];
            CopyTextField(record.name, devices[i].name);
            CopyTextField(record.ipText, devices[i].ip);
            CopyTextField(record.netmaskText, devices[i].netmask);
            CopyTextField(record.gatewayText, devices[i].gateway);
            // Four devices make records 0 to 2 point to their neighbours, and record 3 ends the
            // chain with null.
            record.next = i + 1 < devices.size() ? &records_[i + 1] : nullptr;
        }
        list_.count = static_cast<int32_t>(devices.size());
        list_.head = records_.empty() ? nullptr : &records_[0];
    }
    const DeviceList& List() const { return list_; }

private:
    std::vector<DeviceRecord> records_;
    DeviceList list_{};
};

// The names, in the order given.
std::vector<std::string> NamesIn(const DeviceList& list, SortOrder order)
{
    std::vector<std::string> names;
    // The names become strings of their own, so the result holds no pointer into the list.
    for (const DeviceRecord* record : DevicesInOrder(list, order)) names.emplace_back(record->name);
    return names;
}

// Discovered in this order: the names and addresses out of order, the
// netmasks and gateways shared, so that ties show.
const std::vector<Device> kDiscovered = {
    {"nas-b", "10.77.1.10", "255.255.255.0", "10.77.1.1"},
    {"NAS-a", "10.77.1.9", "255.255.0.0", ""},
    {"Nas-C", "10.77.1.100", "255.255.255.0", "10.77.1.1"},
    {"nas-a2", "9.200.1.1", "255.255.0.0", "10.77.1.254"},
};

TEST(DeviceOrderTest, RowsSortByTheClickedColumnNamesAsTextAddressesAsNumbersTiesInDiscoveryOrder)
{
    const DiscoveredList discovered(kDiscovered);
    const struct {
        SortOrder order;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {"nas-b", "NAS-a", "Nas-C", "nas-a2"}},
        {{kNameColumn, false}, {"NAS-a", "nas-a2", "nas-b", "Nas-C"}},
        {{kNameColumn, true}, {"Nas-C", "nas-b", "nas-a2", "NAS-a"}},
        {{kIpColumn, false}, {"nas-a2", "NAS-a", "nas-b", "Nas-C"}},
        {{kIpColumn, true}, {"Nas-C", "nas-b", "NAS-a", "nas-a2"}},
        {{kNetmaskColumn, false}, {"NAS-a", "nas-a2", "nas-b", "Nas-C"}},
        {{kNetmaskColumn, true}, {"nas-b", "Nas-C", "NAS-a", "nas-a2"}},
        // An empty gateway is the blank address, 0.0.0.0.
        {{kGatewayColumn, false}, {"NAS-a", "nas-b", "Nas-C", "nas-a2"}},
        {{kGatewayColumn, true}, {"nas-a2", "nas-b", "Nas-C", "NAS-a"}},
        {{kVolumeNameColumn + 7, false}, {"nas-b", "NAS-a", "Nas-C", "nas-a2"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesIn(discovered.List(), c.order), c.names)
            << "column " << c.order.column << (c.order.descending ? " falling" : " rising");
    }
}

TEST(DeviceOrderTest, ATextThatIsNoAddressComesAfterEveryAddressAndNamesFoldOnlyAsciiCase)
{
    const DiscoveredList discovered({
        {"\xc3\xa9tage", "unknown", "", ""},
        {"Zulu", "10.0.0.2", "", ""},
        {"\xc3\x89tage", "255.255.255.255", "", ""},
        {"alpha", "1.2.3.4 x", "", ""},
        {"ALPHA", "0x0a.0.0.1", "", ""},
    });
    // UTF-8 bytes sort after ASCII letters; the two cases of E-acute are
    // different letters to a byte compare, the capital first.
    EXPECT_EQ(NamesIn(discovered.List(), {kNameColumn, false}),
              (std::vector<std::string>{"alpha", "ALPHA", "Zulu", "\xc3\x89tage", "\xc3\xa9tage"}));
    // 0x0a.0.0.1 is 10.0.0.1, by the program's address parser.
    EXPECT_EQ(NamesIn(discovered.List(), {kIpColumn, false}),
              (std::vector<std::string>{"ALPHA", "Zulu", "\xc3\x89tage", "alpha", "\xc3\xa9tage"}));
    EXPECT_EQ(NamesIn(discovered.List(), {kIpColumn, true}),
              (std::vector<std::string>{"\xc3\xa9tage", "alpha", "\xc3\x89tage", "Zulu", "ALPHA"}));
    // The temporary list lives until the end of the full expression, so the reference from List()
    // stays valid during the call.
    EXPECT_TRUE(DevicesInOrder(DiscoveredList({}).List(), {kNameColumn, false}).empty());
}

// Three clicks on the name column from no order give rising, falling, rising. A click on kNoColumn
// or on column 4 changes neither the column nor the direction.
TEST(DeviceOrderTest, AClickOnTheSortedColumnTurnsItAndOnAnotherSortsThatOneRising)
{
    const struct {
        SortOrder before;
        int clicked = kNoColumn;
        SortOrder after;
    } cases[] = {
        {{}, kNameColumn, {kNameColumn, false}},
        {{kNameColumn, false}, kNameColumn, {kNameColumn, true}},
        {{kNameColumn, true}, kNameColumn, {kNameColumn, false}},
        {{kNameColumn, true}, kGatewayColumn, {kGatewayColumn, false}},
        {{kIpColumn, false}, kNetmaskColumn, {kNetmaskColumn, false}},
        {{kIpColumn, true}, kNoColumn, {kIpColumn, true}},
        {{kIpColumn, true}, 4, {kIpColumn, true}},
        {{}, kNoColumn, {}},
    };
    for (const auto& c : cases) {
        const SortOrder after = SortOrderAfterTitleClick(c.before, c.clicked);
        EXPECT_EQ(after.column, c.after.column) << c.before.column << " then " << c.clicked;
        EXPECT_EQ(after.descending, c.after.descending) << c.before.column << " then " << c.clicked;
    }
}

} // namespace
