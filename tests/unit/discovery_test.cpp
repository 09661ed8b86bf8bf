/*
 * Runs discoveries against a scripted LAN with a simulated clock, so that times, waits and pauses
 * can be compared exactly. A test opens its endpoints, attaches devices or queues datagrams, runs
 * a discovery, then reads the device list and the LAN's logs. The schedule behind most numbers is
 * two copies of the request with 50 ms after each, then 32 polls of up to 10 ms with 20 ms between
 * them, 1040 ms in all. Opening endpoints starts a new log and clock, so devices must be attached
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/address_text.h"
#include "protocol/discovery.h"
#include "tests/unit/protocol_fixture.h"

namespace {

// Adds two helpers to the protocol fixture: one flattens the linked device list for comparison,
// the other builds devices that differ in one byte.
class DiscoveryTest : public ProtocolTest {
protected:
    // Follows the next links from the head and does not consult the count, so the order of the
    // result is the order of listing.
    std::vector<std::string> ListedAddresses() const
    {
        std::vector<std::string> addresses;
        for (const DeviceRecord* r = deviceList.head; r != nullptr; r = r->next) {
            addresses.emplace_back(r->ipText);
        }
        return addresses;
    }

    // The last byte goes into the address, the hardware address and the name alike. Two devices
    // made with the same byte therefore share their hardware address and do not count as a
    // conflict, unless a test changes it.
    static DeviceProfile DeviceAt(uint8_t lastByte, uint8_t kind = 2)
    {
        DeviceProfile profile;
        profile.kind = kind;
        profile.ipv4 = {192, 168, 0, lastByte};
        profile.hwAddress[5] = lastByte;
        profile.name = "NAS-" + std::to_string(lastByte);
        return profile;
    }
};

// Nobody answers, so each of the 32 waits lasts its full 10 ms. The 33 sleeps are the two after
// the sends and the 31 between polls; none follows the last poll.
TEST_F(DiscoveryTest, UnansweredEndpointFollowsTheScheduleExactly)
{
    DiscoverDevices(session, 3, 3);

    EXPECT_EQ(deviceList.count, 0);
    ASSERT_EQ(lan->sent.size(), 2u);
    EXPECT_EQ(lan->sent[0].bytes.size(), 11u);
    EXPECT_EQ(lan->sent[0].interfaceAddress, InetAddr("192.168.0.10"));
    // The interface is set once, then the request goes out twice.
    const std::vector<std::string> tail(lan->calls.end() - 3, lan->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"set-interface 100", "send 100", "send 100"}));
    EXPECT_EQ(lan->sharedWaits, 32);
    EXPECT_EQ(Sleeps(50), 2);
    EXPECT_EQ(Sleeps(20), 31);
    EXPECT_EQ(lan->sleeps.size(), 33u);
    EXPECT_EQ(lan->nowMicroseconds, 1'040'000) << "2 x 50 ms + 32 x 10 ms + 31 x 20 ms";
}

// The sends go round the endpoints: entries 0 to 2 are the first copies, entries 3 to 5 the second
// ones. Two more endpoints thus add no time.
TEST_F(DiscoveryTest, EveryEndpointIsAskedAndHeardAtOnce)
{
    Open({"192.168.0.10", "10.1.0.1", "172.16.5.5"});
    DiscoverDevices(session, 3, 3);

    ASSERT_EQ(lan->sent.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lan->sent[i].endpoint, i);
        EXPECT_EQ(lan->sent[3 + i].endpoint, i);
        EXPECT_EQ(lan->sent[i].interfaceAddress, InetAddr(endpointTable.localAddress[i]));
        EXPECT_EQ(lan->sent[3 + i].atMicroseconds, 50'000) << "the second copies after one pause";
    }
    EXPECT_EQ(lan->sharedWaits, 32) << "the endpoints' polls share their waits";
    EXPECT_EQ(Sleeps(50), 2);
    EXPECT_EQ(lan->nowMicroseconds, 1'040'000) << "as long as one endpoint";
}

// Here both copies for one endpoint are neighbours in the log, entries 2i and 2i + 1, and the
// endpoint is listened to for its full 1040 ms before the next is asked. Three endpoints take 3120
// ms.
TEST_F(DiscoveryTest, InTurnEveryEndpointHasItsOwnSecond)
{
    Open({"192.168.0.10", "10.1.0.1", "172.16.5.5"});
    DiscoverDevicesInTurn(session, 3, 3);

    ASSERT_EQ(lan->sent.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lan->sent[2 * size_t(i)].endpoint, i);
        EXPECT_EQ(lan->sent[2 * size_t(i) + 1].endpoint, i);
        EXPECT_EQ(lan->waitsPerEndpoint[i], 32);
    }
    EXPECT_EQ(lan->nowMicroseconds, 3 * 1'040'000);
}

// The same LAN heard at once and in turn gives the same table: the same
// records, in the same order, through the same endpoints.
TEST_F(DiscoveryTest, AtOnceListsWhatInTurnListsInItsOrder)
{
    struct LanCase {
        const char* title;
        int endpoints;
        bool flood;
    };
    const LanCase cases[] = {
        {"one endpoint", 1, false}, {"two", 2, false}, {"eight", 8, false}, {"eight, a flood on one", 8, true}};
    for (const LanCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> addresses;
        for (int i = 0; i < c.endpoints; ++i) addresses.push_back("10." + std::to_string(i + 1) + ".0.1");
        std::vector<ScriptedDevice> devices(12);
        // Spreads the devices over the endpoints and scatters their latencies between 1000 and
        // 9999 microseconds, so that arrival order differs from index order: device 1 answers
        // after 8919 and device 2 after 7838.
        for (int d = 0; d < 12; ++d) {
            devices[d].profile = DeviceAt(static_cast<uint8_t>(20 + d), static_cast<uint8_t>(d % 3 == 0 ? 2 : 8));
            devices[d].reachableFrom = {d % c.endpoints};
            devices[d].latencyMicroseconds = 1000 + (d * 7919) % 9000;
        }
        // Seen through two endpoints, and answering the later one first.
        devices[5].reachableFrom = {c.endpoints - 1, 0};
        // 500 is below the other latencies, which start at 1000, so this device is the first to
        // answer on both of its endpoints.
        devices[5].latencyMicroseconds = 500;
        // Two devices claiming one address: the first reply read wins.
        devices[7].profile.ipv4 = devices[6].profile.ipv4;

        // Opens the LAN anew for each run, so both ways of discovering start from the same time
        // and the same script. Each row includes the endpoint index, so a device listed through a
        // different endpoint also counts as a difference.
        auto table = [&](void (*discover)(ProtocolSession&, int32_t, int32_t)) {
            Open(addresses);
            Attach(*lan, devices);
            // The flood carries another client's id, so it must add no row; it only keeps one
            // middle endpoint busy.
            if (c.flood) lan->Flood(c.endpoints / 2, DiscoveryReply(DeviceAt(200), ForeignClientId()), 700);
            discover(session, 3, 3);
            std::vector<std::string> rows;
            for (const DeviceRecord* r = deviceList.head; r != nullptr; r = r->next) {
                rows.push_back(std::string(r->name) + " " + r->ipText + " @" + std::to_string(r->endpointIndex));
            }
            return rows;
        };
        const std::vector<std::string> inTurn = table(DiscoverDevicesInTurn);
        const std::vector<std::string> atOnce = table(DiscoverDevices);
        EXPECT_EQ(atOnce, inTurn);
        // Twelve devices, less the one whose address is already taken. This also keeps two equally
        // empty tables from passing.
        EXPECT_EQ(inTurn.size(), 11u);
    }
}

TEST_F(DiscoveryTest, NoEndpointEmptiesTheListAndSendsNothing)
{
    // This first discovery puts a record in the list before the one that runs without endpoints.
    std::vector<ScriptedDevice> devices(1);
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    ASSERT_EQ(deviceList.count, 1);

    Open({});
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, 0);
    EXPECT_EQ(deviceList.head, nullptr);
    EXPECT_EQ(deviceList.tail, nullptr);
    EXPECT_TRUE(lan->sent.empty());
    // With nobody to ask, neither the pauses after the sends nor the polls take place, so the
    // clock stays at 0.
    EXPECT_EQ(lan->nowMicroseconds, 0);
}

// Apart from the DHCP flag, the expected values are those of a default scripted device. The flag
// travels as one character and is kept as text.
TEST_F(DiscoveryTest, RecordHoldsWhatTheReplySaid)
{
    std::vector<ScriptedDevice> devices(1);
    devices[0].profile.dhcpFlag = '1';
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);

    ASSERT_EQ(deviceList.count, 1);
    const DeviceRecord& r = *deviceList.head;
    EXPECT_STREQ(r.name, "STORAGE-1");
    EXPECT_STREQ(r.ipText, "192.168.0.32");
    EXPECT_STREQ(r.netmaskText, "255.255.255.0");
    EXPECT_STREQ(r.gatewayText, "192.168.0.1");
    EXPECT_STREQ(r.dhcpFlag, "1");
    const uint8_t hw[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(0, std::memcmp(r.hwAddress, hw, 6));
    const uint8_t ip[] = {192, 168, 0, 32};
    EXPECT_EQ(0, std::memcmp(r.ipv4, ip, 4));
    EXPECT_EQ(r.endpointIndex, 0);
    // A list of one record has the same head and tail.
    EXPECT_EQ(deviceList.tail, deviceList.head);
}

// One reply and the filter it meets: the codes the device reports, the codes the caller wants, and
// whether the device is listed.
struct KindCase {
    uint8_t kind;
    uint8_t classCode, subclassCode;
    int32_t wantedClass, wantedSubclass;
    bool taken;
};

// A wanted code of 0 accepts any value, and the two codes are judged separately. Class 2, subclass
// 3 passes a filter of 0/3 but not 3/3, and 3/4 passes 3/0 but not 3/3.
TEST_F(DiscoveryTest, ReplyKindsAndTheClassFilter)
{
    const KindCase cases[] = {
        {2, 0, 0, 3, 3, true}, // kind 2 carries no class codes and is never filtered
        {2, 9, 9, 3, 3, true}, {7, 3, 3, 3, 3, true},  {8, 3, 3, 3, 3, true}, {7, 2, 3, 3, 3, false},
        {7, 2, 3, 0, 3, true}, {8, 3, 4, 3, 3, false}, {8, 3, 4, 3, 0, true}, {7, 5, 6, 0, 0, true},
    };
    for (const KindCase& c : cases) {
        Open();
        std::vector<ScriptedDevice> devices(1);
        devices[0].profile = DeviceAt(40, c.kind);
        devices[0].profile.classCode = c.classCode;
        devices[0].profile.subclassCode = c.subclassCode;
        devices[0].profile.name = "name of kind " + std::to_string(c.kind);
        Attach(*lan, devices);
        DiscoverDevices(session, c.wantedClass, c.wantedSubclass);

        SCOPED_TRACE("kind " + std::to_string(c.kind) + " class " + std::to_string(c.classCode) + "/" +
                     std::to_string(c.subclassCode) + " wanted " + std::to_string(c.wantedClass) + "/" +
                     std::to_string(c.wantedSubclass));
        ASSERT_EQ(deviceList.count, c.taken ? 1 : 0);
        if (c.taken) {
            // The name length and name lie at a different offset for each kind, so a correct name
            // shows that the layout of that kind was used.
            EXPECT_EQ(std::string(deviceList.head->name), devices[0].profile.name);
        }
        FreeDeviceList(deviceList);
    }
}

// Besides the address, the reply must pass the class filter to end the listening: device 63
// reports class 2 where 3 is wanted, so awaiting it takes the full 1040 ms. Records that arrived
// before the awaited one stay listed.
TEST_F(DiscoveryTest, ForOneDeviceTheListeningEndsWithItsFirstWantedReply)
{
    struct AwaitCase {
        const char* title;
        const char* awaited;
        int64_t endsAtMicroseconds;
        std::vector<std::string> listed;
    };
    const std::vector<std::string> everyone = {"192.168.0.62", "192.168.0.61", "192.168.0.64"};
    const AwaitCase cases[] = {
        {"its reply comes 300 ms after the request", "192.168.0.61", 310'000, {"192.168.0.62", "192.168.0.61"}},
        {"it answers only through the second endpoint",
         "192.168.0.64",
         520'000,
         {"192.168.0.62", "192.168.0.61", "192.168.0.64"}},
        {"nobody has the address", "192.168.0.99", 1'040'000, everyone},
        {"its only reply is of another class", "192.168.0.63", 1'040'000, everyone},
    };
    for (const AwaitCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Builds the same LAN for both runs; they differ only in the discovery called.
        auto run = [&](bool forOne) {
            Open({"192.168.0.10", "10.1.0.1"});
            std::vector<ScriptedDevice> devices(4);
            devices[0].profile = DeviceAt(61);
            devices[0].latencyMicroseconds = 300'000;
            devices[1].profile = DeviceAt(62);
            devices[1].latencyMicroseconds = 2'000;
            devices[2].profile = DeviceAt(63, 8);
            devices[2].profile.classCode = 2;
            devices[3].profile = DeviceAt(64);
            devices[3].reachableFrom = {1};
            devices[3].latencyMicroseconds = 500'000;
            Attach(*lan, devices);
            if (forOne) {
                DiscoverDevice(session, 3, 3, c.awaited);
            } else {
                DiscoverDevices(session, 3, 3);
            }
            // Returned by value, because the next run opens the LAN again and starts a new log.
            return lan->sent;
        };
        const std::vector<FakeLan::SentDatagram> heardOut = run(false);
        EXPECT_EQ(ListedAddresses(), everyone);
        const std::vector<FakeLan::SentDatagram> forOne = run(true);
        EXPECT_EQ(ListedAddresses(), c.listed);
        // The end may lie up to 20 ms, the length of one pause, before the time given, since a
        // reply can arrive during a pause or a wait.
        EXPECT_GE(lan->nowMicroseconds, c.endsAtMicroseconds - 20'000);
        EXPECT_LE(lan->nowMicroseconds, c.endsAtMicroseconds);
        // The devices are asked exactly as by a whole discovery.
        ASSERT_EQ(forOne.size(), heardOut.size());
        // Equal times as well as bytes: awaiting one device must not shorten the pauses between
        // and after the two sends.
        for (size_t i = 0; i < forOne.size(); ++i) {
            EXPECT_EQ(forOne[i].bytes, heardOut[i].bytes);
            EXPECT_EQ(forOne[i].endpoint, heardOut[i].endpoint);
            EXPECT_EQ(forOne[i].interfaceAddress, heardOut[i].interfaceAddress);
            EXPECT_EQ(forOne[i].atMicroseconds, heardOut[i].atMicroseconds);
        }
    }
}

// Replies queued before the awaited one are read at once, not one a poll
// with a pause after each: a device behind 99 others costs no more than
// one that answers first. Those queued behind it are left unread.
TEST_F(DiscoveryTest, ForOneDeviceTheRepliesQueuedBeforeItsOwnAreReadWithoutPauses)
{
    struct QueueCase {
        const char* title;
        int64_t awaitedLatencyMicroseconds;
        int64_t endsAtMicroseconds;
        // Counts the 20 ms pauses. In the second case listening starts at 100 ms, and seven pauses
        // with six full waits of 10 ms bring the clock to 300 ms, when the reply arrives.
        int pauses;
        bool othersListed;
    };
    const QueueCase cases[] = {
        {"queued behind 99 replies when the listening starts", 2'000, 100'000, 0, true},
        // The queue is read at once; then the polls wait, as scheduled.
        {"arriving after 99 queued replies", 300'000, 300'000, 7, true},
        {"queued ahead of 99 replies", 500, 100'000, 0, false},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.title);
        Open();
        std::vector<ScriptedDevice> devices(100);
        std::vector<std::string> listed;
        // These 99 devices take addresses 100 to 198 and answer after 1 ms, well before listening
        // starts at 100 ms. The awaited device's latency alone decides its place: 2 ms puts it
        // behind them, 0.5 ms ahead.
        for (int d = 0; d < 99; ++d) {
            devices[d].profile = DeviceAt(static_cast<uint8_t>(100 + d));
            devices[d].latencyMicroseconds = 1'000;
            if (c.othersListed) listed.push_back("192.168.0." + std::to_string(100 + d));
        }
        devices[99].profile = DeviceAt(20);
        devices[99].latencyMicroseconds = c.awaitedLatencyMicroseconds;
        // The expected list ends with the awaited device, because nothing is read after it.
        listed.emplace_back("192.168.0.20");
        Attach(*lan, devices);
        DiscoverDevice(session, 3, 3, "192.168.0.20");

        EXPECT_EQ(ListedAddresses(), listed);
        EXPECT_EQ(lan->nowMicroseconds, c.endsAtMicroseconds);
        EXPECT_EQ(Sleeps(20), c.pauses);
        EXPECT_EQ(lan->sent.size(), 2u) << "the devices hear the two copies only";
    }
}

// Replies are matched by address alone here: the late twin is of another kind and has another
// name, and is still dropped.
TEST_F(DiscoveryTest, FirstReplyForAnAddressWins)
{
    Open({"192.168.0.10", "10.1.0.1"});
    std::vector<ScriptedDevice> devices(3);
    // Reachable through both endpoints: listed once, for the first endpoint.
    devices[0].profile = DeviceAt(32);
    devices[0].reachableFrom = {0, 1};
    // Another device with the same address, answering later: its reply is dropped.
    devices[1].profile = DeviceAt(32, 7);
    devices[1].profile.name = "late twin";
    devices[1].latencyMicroseconds = 8000;
    // A device only the second endpoint reaches.
    devices[2].profile = DeviceAt(50, 8);
    devices[2].reachableFrom = {1};
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);

    EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{"192.168.0.32", "192.168.0.50"}));
    EXPECT_STREQ(deviceList.head->name, "NAS-32");
    EXPECT_EQ(deviceList.head->endpointIndex, 0);
    // The third device shows that a later endpoint still adds devices after duplicates were
    // dropped.
    EXPECT_EQ(deviceList.tail->endpointIndex, 1);
}

// Another device at a listed address is told, not listed; the same device
// heard again (both copies, two endpoints) is not another device.
TEST_F(DiscoveryTest, AnotherDeviceAtAListedAddressIsRecordedAsAConflict)
{
    struct ConflictCase {
        const char* title;
        std::vector<std::pair<uint8_t, uint8_t>> devices; // address's last byte, hardware's last byte
        bool twoEndpoints;
        std::vector<std::string> conflicts; // "address listed-hardware other-hardware"
    };
    const ConflictCase cases[] = {
        {"two devices, one address", {{21, 1}, {21, 2}}, false, {"192.168.0.21 00:11:22:33:44:01 00:11:22:33:44:02"}},
        {"the same two through two endpoints",
         {{21, 1}, {21, 2}},
         true,
         {"192.168.0.21 00:11:22:33:44:01 00:11:22:33:44:02"}},
        {"one device through two endpoints", {{21, 1}}, true, {}},
        {"one hardware address answering twice at one address", {{21, 1}, {21, 1}}, false, {}},
        {"one hardware address at two addresses", {{21, 1}, {22, 1}}, false, {}},
        {"three devices, one address",
         {{21, 1}, {21, 2}, {21, 3}},
         false,
         {"192.168.0.21 00:11:22:33:44:01 00:11:22:33:44:02", "192.168.0.21 00:11:22:33:44:01 00:11:22:33:44:03"}},
        {"two addresses, two each",
         {{21, 1}, {21, 2}, {40, 4}, {40, 5}},
         false,
         {"192.168.0.21 00:11:22:33:44:01 00:11:22:33:44:02", "192.168.0.40 00:11:22:33:44:04 00:11:22:33:44:05"}},
    };
    // Both ways of discovering must record the same conflicts in the same order.
    for (void (*discover)(ProtocolSession&, int32_t, int32_t) : {DiscoverDevices, DiscoverDevicesInTurn}) {
        for (const ConflictCase& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (discover == DiscoverDevices ? ", at once" : ", in turn"));
            Open(c.twoEndpoints ? std::vector<std::string>{"192.168.0.10", "192.168.0.11"}
                                : std::vector<std::string>{"192.168.0.10"});
            std::vector<ScriptedDevice> devices(c.devices.size());
            for (size_t d = 0; d < devices.size(); ++d) {
                // Replaces the hardware byte that DeviceAt took from the address, so that address
                // and hardware can be repeated independently.
                devices[d].profile = DeviceAt(c.devices[d].first);
                devices[d].profile.hwAddress[5] = c.devices[d].second;
                if (c.twoEndpoints) devices[d].reachableFrom = {0, 1};
                // The first of an address answers first.
                devices[d].latencyMicroseconds = 1000 + 2000 * static_cast<int64_t>(d);
            }
            Attach(*lan, devices);
            discover(session, 3, 3);

            std::vector<std::string> seen;
            // The listed device is the first of each pair, whoever answers later. Three devices at
            // one address thus give 01 with 02 and 01 with 03, but not 02 with 03. A pair heard
            // again, through the second copy or the second endpoint, adds no entry.
            for (int i = 0; i < session.addressConflicts.count; ++i) {
                const AddressConflict& conflict = session.addressConflicts.conflicts[i];
                char listed[kHwAddressTextSize];
                char other[kHwAddressTextSize];
                FormatHardwareAddress(conflict.listedHwAddress, listed);
                FormatHardwareAddress(conflict.otherHwAddress, other);
                seen.push_back(std::string(conflict.ipText) + " " + listed + " " + other);
            }
            EXPECT_EQ(seen, c.conflicts);
            EXPECT_EQ(deviceList.head->hwAddress[5], c.devices[0].second) << "the first reply stays the listed one";
        }
    }
}

// The table of conflicts is bounded but the device list is not cut with it: the four addresses
// beyond the maximum are still listed, while their conflicts are dropped.
TEST_F(DiscoveryTest, ConflictsAreRecordedUpToTheirMaximumAndGoWithTheNextDiscovery)
{
    std::vector<ScriptedDevice> devices;
    for (int a = 0; a < kMaxAddressConflicts + 4; ++a) {
        for (uint8_t twin = 0; twin < 2; ++twin) {
            ScriptedDevice device;
            device.profile = DeviceAt(static_cast<uint8_t>(100 + a));
            // The twins differ in byte 4, since DeviceAt has already put the address's last byte
            // in byte 5.
            device.profile.hwAddress[4] = twin;
            device.latencyMicroseconds = 1000 + 100 * a + 50 * twin;
            devices.push_back(device);
        }
    }
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, kMaxAddressConflicts + 4);
    EXPECT_EQ(session.addressConflicts.count, kMaxAddressConflicts);
    EXPECT_STREQ(session.addressConflicts.conflicts[kMaxAddressConflicts - 1].ipText, "192.168.0.115");

    // The LAN refers to the attached vector itself, so shrinking it removes the devices without a
    // new Attach. The vector must therefore outlive the discoveries that use it.
    devices.resize(1);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(session.addressConflicts.count, 0);
}

TEST_F(DiscoveryTest, RecordsKeepArrivalOrderWithinAnEndpoint)
{
    std::vector<ScriptedDevice> devices(3);
    // Index order would be 60, 61, 62; by latency it is 61 after 1 ms, 62 after 5 ms and 60 after
    // 9 ms.
    const int64_t latencies[] = {9000, 1000, 5000};
    for (int i = 0; i < 3; ++i) {
        devices[i].profile = DeviceAt(static_cast<uint8_t>(60 + i));
        devices[i].latencyMicroseconds = latencies[i];
    }
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{"192.168.0.61", "192.168.0.62", "192.168.0.60"}));
}

TEST_F(DiscoveryTest, DatagramsWaitingAfterTheLastPollAreTakenWithoutWaiting)
{
    // The 40 replies are ready from the start, and a poll reads one datagram. The 32 polls take
    // the first 32, and the remaining eight are read after the last poll.
    for (uint8_t i = 1; i <= 40; ++i) lan->Deliver(0, DiscoveryReply(DeviceAt(i)));
    lan->Deliver(0, DiscoveryReply(DeviceAt(41)), 2'000'000); // after the endpoint is done
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, 40);
    EXPECT_STREQ(deviceList.head->ipText, "192.168.0.1");
    EXPECT_STREQ(deviceList.tail->ipText, "192.168.0.40");
    EXPECT_EQ(lan->Queued(0), 1u);
    EXPECT_EQ(lan->sharedWaits, 32);
    EXPECT_EQ(Sleeps(20), 31) << "no pause after the last poll";
    // A wait with a datagram ready takes no time, so just the 100 ms of the sends and the 31
    // pauses count: 720 ms.
    EXPECT_EQ(lan->nowMicroseconds, 100'000 + 31 * 20'000);
}

// Two copies bring 128 replies, of which 32 polls read at most 32, so the final reading must take
// the rest. Replies left behind would also reach the second round, hence the check for an empty
// queue.
TEST_F(DiscoveryTest, SixtyFourDevicesAnsweringBothCopiesAreAllListedEveryTime)
{
    std::vector<ScriptedDevice> devices(64);
    for (uint8_t i = 0; i < 64; ++i) devices[i].profile = DeviceAt(static_cast<uint8_t>(100 + i));
    Attach(*lan, devices);
    for (int round = 0; round < 2; ++round) {
        DiscoverDevices(session, 3, 3);
        EXPECT_EQ(deviceList.count, 64) << "round " << round;
        EXPECT_STREQ(deviceList.head->ipText, "192.168.0.100");
        EXPECT_STREQ(deviceList.tail->ipText, "192.168.0.163");
        EXPECT_EQ(lan->Queued(0), 0u);
    }
}

TEST_F(DiscoveryTest, AFloodAfterTheLastPollEndsWithTheEndpointsDeadline)
{
    // Datagrams come faster than they can be read: only the deadline ends it.
    lan->readCostMicroseconds = 1000;
    // One datagram each 500 microseconds against 1000 for a read: the queue grows faster than it
    // empties. The foreign client id keeps them out of the list.
    lan->Flood(0, DiscoveryReply(DeviceAt(7), ForeignClientId()), 500);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, 0);
    EXPECT_EQ(lan->sharedWaits, 32);
    // Collection began after the two sends (100 ms) and is held to 940 ms,
    // plus 200 ms and a tenth.
    EXPECT_GE(lan->nowMicroseconds, 100'000 + 1'234'000);
    // The deadline is 940 + 200 + 94 = 1234 ms after collection began. The extra 1000 microseconds
    // allow for one read that was under way when it passed.
    EXPECT_LE(lan->nowMicroseconds, 100'000 + 1'234'000 + 1000);
}

TEST_F(DiscoveryTest, DatagramsThatAreDroppedStillCostAPoll)
{
    Bytes shortReply = DiscoveryReply(DeviceAt(90));
    // One byte short of the minimum, so the length check is tested at its edge.
    shortReply.resize(59); // kind 2 needs 60 bytes before its name
    const Bytes dropped[] = {
        DiscoveryReply(DeviceAt(91), ForeignClientId()),
        QueryReply({192, 168, 0, 92}, "not a discovery reply"),
        shortReply,
        Bytes{},
    };
    // Four kinds of dropped datagram, eight times over, make 32: one for each poll. Their waits
    // end at once, which leaves the 100 ms of the sends and 31 pauses of 20 ms.
    for (int i = 0; i < 8; ++i) {
        for (const Bytes& datagram : dropped) lan->Deliver(0, datagram);
    }
    // The 32 dropped datagrams use up the polls by 720 ms; a reply that comes
    // later is not reached, as it would be if they had cost nothing.
    lan->Deliver(0, DiscoveryReply(DeviceAt(99)), 750'000);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, 0);
    EXPECT_EQ(lan->Queued(0), 1u);
}

// A failed read repeats its wait without using up a poll, so five failures make 37 waits and the
// device is still found. As such failures could go on without end, the time limit has to stop
// them.
TEST_F(DiscoveryTest, FailedReadsCostNoPollAndCannotHoldTheEndpointForEver)
{
    for (int i = 0; i < 5; ++i) lan->DeliverFailedRead(0);
    std::vector<ScriptedDevice> devices(1);
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(deviceList.count, 1);
    EXPECT_EQ(lan->sharedWaits, 32 + 5) << "each failed read starts its wait anew";

    Open({"192.168.0.10", "10.1.0.1"});
    lan->FloodFailedReads(0, 1000);
    Attach(*lan, devices);
    // Takes effect although the devices are already attached, because the LAN reads this same
    // vector. The device is now reached only through the endpoint without failing reads.
    devices[0].reachableFrom = {1};
    DiscoverDevices(session, 3, 3);
    // Collection began after the sends (100 ms); the first endpoint never
    // ends a poll and is held to 940 ms and its margin (200 ms and a tenth),
    // while the second took its polls beside it.
    EXPECT_NEAR(static_cast<double>(lan->nowMicroseconds) / 1000, 100 + 940 + 294, 2);
    EXPECT_EQ(deviceList.count, 1) << "and the second endpoint was still asked";
}

// A name field holds 255 bytes and its terminator, and a cut must not split a UTF-8 character. The
// accented name has 257 bytes, and its two-byte letter would lose its second half at 255, so 254
// bytes are kept.
TEST_F(DiscoveryTest, NamesAndTextsAreCutToTheirFields)
{
    struct NameCase {
        uint8_t kind;
        std::string name;
        int declaredExtra; // nameLength minus the bytes actually sent
        std::string expected;
    };
    const std::string longName(300, 'n');
    const std::string accents = std::string(254, 'a') + "\xC3\xA9" + "z"; // é straddles byte 255
    const NameCase cases[] = {
        {2, "plain", 0, "plain"},
        {7, "seven", 0, "seven"},
        {8, "eight", 0, "eight"},
        {8, "claims more", 1000, "claims more"}, // nameLength past the datagram
        {2, longName, 0, std::string(255, 'n')},
        {7, accents, 0, std::string(254, 'a')},
    };
    for (const NameCase& c : cases) {
        Open();
        DeviceProfile profile = DeviceAt(70, c.kind);
        profile.name = c.name;
        Bytes reply = DiscoveryReply(profile);
        // The offset of the four-byte name length in each kind of reply; the name follows it, for
        // kind 2 at byte 60.
        const size_t at = c.kind == 2 ? 56 : c.kind == 7 ? 68 : 100;
        const auto declared = static_cast<uint32_t>(c.name.size() + c.declaredExtra);
        // Writes the length with its lowest byte first: 11 + 1000 = 1011 becomes F3 03 00 00. The
        // datagram still holds 11 bytes of name, so the reader must stop at its end.
        for (int i = 0; i < 4; ++i) reply[at + i] = static_cast<uint8_t>(declared >> (8 * i));
        lan->Deliver(0, reply);
        DiscoverDevices(session, 3, 3);
        ASSERT_EQ(deviceList.count, 1);
        EXPECT_EQ(std::string(deviceList.head->name), c.expected) << "kind " << int(c.kind);
        FreeDeviceList(deviceList);
    }

    Open();
    Bytes unterminated = DiscoveryReply(DeviceAt(71));
    // The netmask occupies bytes 24 to 39 and the gateway bytes 40 to 55, so neither has a
    // terminator. Each must come out as 15 characters, without running on into the next field.
    std::memset(unterminated.data() + 24, '7', 32); // netmask and gateway fill their 16 bytes
    lan->Deliver(0, unterminated);
    DiscoverDevices(session, 3, 3);
    ASSERT_EQ(deviceList.count, 1);
    EXPECT_EQ(std::string(deviceList.head->netmaskText), std::string(15, '7'));
    EXPECT_EQ(std::string(deviceList.head->gatewayText), std::string(15, '7'));
}

TEST_F(DiscoveryTest, EachDiscoveryStartsFromAnEmptyList)
{
    std::vector<ScriptedDevice> devices(2);
    devices[1].profile = DeviceAt(33);
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    ASSERT_EQ(deviceList.count, 2);

    // The LAN sees the shorter vector at once. The device at address 33 must vanish from the list,
    // and the one at 32 must appear once, not a second time behind its old record.
    devices.pop_back();
    DiscoverDevices(session, 3, 3);
    EXPECT_EQ(ListedAddresses(), std::vector<std::string>{"192.168.0.32"});
}

} // namespace
