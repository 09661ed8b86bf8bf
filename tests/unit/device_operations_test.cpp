/*
 * Runs the questions, the login and the address orders of the protocol against a simulated network
 * whose clock moves with the waits and pauses of the code under test. Set-up discovers and selects
 * one scripted device; a test then lets that device answer, silences it, or installs a script that
 * delivers chosen datagrams when the request goes out. The checks cover the return value, what was
 * sent, how many waits and pauses it took, and what changed in the selection, the volume list and
 * the device record. An operation finds its device through the selected address, so a test that
 * moves the device or replaces the network must select again before the next operation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "tests/unit/protocol_fixture.h"

namespace {

const Ipv4 kDevice = {192, 168, 0, 32};

// One operation together with what it costs when no reply comes; the loops over the table put all
// of them through the same checks.
struct Operation {
    const char* name;
    std::function<int32_t(ProtocolSession&)> run;
    int waits;  // readiness waits when nothing answers, emptying included
    int pauses; // 100 ms pauses when nothing answers
};

// Polling waits once more than it pauses: 21 waits around 20 pauses for a question, 11 around 10
// for the login, 101 around 100 for an order. Questions have 11 further waits because they empty
// the socket first.
const Operation kOperations[] = {
    {"QueryVolumes", QueryVolumes, 11 + 21, 20},
    {"QueryDomain", QueryDomain, 11 + 21, 20},
    {"QuerySsl", QuerySsl, 11 + 21, 20},
    {"VerifyAdminPassword", VerifyAdminPassword, 11, 10},
    {"SetStaticAddress", SetStaticAddress, 101, 100},
    {"EnableDhcpClient", EnableDhcpClient, 101, 100},
};

class DeviceOperationsTest : public ProtocolTest {
protected:
    void SetUp() override
    {
        ProtocolTest::SetUp();
        devices.resize(1);
        // The keys are the sub-codes of the questions: 3 for volumes, 18 for the domain and 19 for
        // SSL.
        devices[0].answers = {{3, "public:media"}, {18, "WORKGROUP"}, {19, "1"}};
        DiscoverAndSelect(devices, "192.168.0.32");
        CopyTextField(selectionContext.userName, "admin");
        // These three are what SetStaticAddress asks for. They differ from the discovered values,
        // so a test can tell whether the record was updated.
        CopyTextField(selectionContext.newAddress, "192.168.0.40");
        CopyTextField(selectionContext.netmask, "255.255.0.0");
        CopyTextField(selectionContext.gateway, "192.168.0.254");
    }

    // The device stays silent; instead `script` runs when the request goes out.
    void OnRequest(std::function<void()> script)
    {
        // This takes the place of the scripted device's handler until onSend is set again. A
        // script that captures locals by reference must be replaced before a later send outlives
        // them.
        lan->onSend = [script = std::move(script)](const FakeLan::SentDatagram&) { script(); };
    }

    // Copies the names in list order, so that a comparison also checks the order.
    std::vector<std::string> Volumes() const
    {
        std::vector<std::string> names;
        for (const VolumeEntry* e = volumeList.head; e != nullptr; e = e->next) names.emplace_back(e->name);
        return names;
    }

    // Tests change answers and passwords here after set-up, and the next reply shows the change
    // without a new discovery.
    std::vector<ScriptedDevice> devices;
};

TEST_F(DeviceOperationsTest, UnansweredOperationsGiveUpAfterTheirPollsHavingSentOnce)
{
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // With no handler nothing answers, so each operation runs to its limit.
        lan->onSend = nullptr;
        ForgetRecorded();
        const int64_t start = lan->nowMicroseconds;

        EXPECT_EQ(op.run(session), 0);
        ASSERT_EQ(lan->sent.size(), 1u);
        EXPECT_EQ(lan->waitsPerEndpoint[0], op.waits);
        EXPECT_EQ(Sleeps(100), op.pauses);
        // Equal totals mean that there was no pause of any other length.
        EXPECT_EQ(lan->sleeps.size(), static_cast<size_t>(op.pauses));
        // A wait takes 10 ms and a pause 100 ms. A question thus takes 32 x 10 + 20 x 100 = 2320
        // ms of simulated time.
        EXPECT_EQ(lan->nowMicroseconds - start, op.waits * 10'000 + op.pauses * 100'000);
        // A failed order must leave the selection alone, and the next operation in the loop relies
        // on it to find the device.
        EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
    }
}

TEST_F(DeviceOperationsTest, EachRequestLeavesOnceThroughTheDevicesEndpoint)
{
    Open({"10.9.9.9", "192.168.0.10"});
    // The device can be reached from the second local address alone, so discovery must record
    // endpoint 1 and the operations must use it.
    devices[0].reachableFrom = {1};
    DiscoverAndSelect(devices, "192.168.0.32");
    ASSERT_EQ(deviceList.head->endpointIndex, 1);

    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        ForgetRecorded();
        lan->calls.clear();
        op.run(session);
        ASSERT_EQ(lan->sent.size(), 1u);
        EXPECT_EQ(lan->sent[0].endpoint, 1);
        EXPECT_EQ(lan->sent[0].interfaceAddress, InetAddr("192.168.0.10"));
        // The exact list also proves the order: the outgoing interface is set before the send, on
        // the same endpoint.
        EXPECT_EQ(lan->calls, (std::vector<std::string>{"set-interface 101", "send 101"}));
        EXPECT_EQ(lan->waitsPerEndpoint[0], 0);
        // SetStaticAddress moves both the selection and the scripted device to 192.168.0.40. Both
        // are put back and discovered again, so that the next operation finds its device at the
        // old address.
        CopyTextField(selectionContext.deviceAddress, "192.168.0.32");
        devices[0].profile.ipv4 = kDevice;
        DiscoverAndSelect(devices, "192.168.0.32");
    }
}

TEST_F(DeviceOperationsTest, NothingIsSentForADeviceThatIsNotListed)
{
    // The last text has the same numbers as the listed device but is spelled differently. It is
    // not found either, so the lookup needs the text as listed.
    for (const char* address : {"", "192.168.0.33", "192.168.000.32"}) {
        CopyTextField(selectionContext.deviceAddress, address);
        AddVolumesFromAnswer(volumeList, "stale");
        // Queued as a witness: an operation that read or emptied the socket would take it away.
        lan->Deliver(0, QueryReply(kDevice, "queued"));
        const int64_t start = lan->nowMicroseconds;
        for (const Operation& op : kOperations) EXPECT_EQ(op.run(session), 0) << op.name << " " << address;
        EXPECT_TRUE(lan->sent.empty());
        EXPECT_EQ(volumeList.count, 0) << "QueryVolumes empties the list all the same";
        // No wait, no pause and no read: the queued datagram is still there.
        EXPECT_EQ(lan->nowMicroseconds, start);
        EXPECT_EQ(lan->waitsPerEndpoint[0], 0);
        EXPECT_TRUE(lan->sleeps.empty());
        EXPECT_EQ(lan->Queued(0), 1u);
        // Starts the next address with an empty queue; otherwise the count of queued datagrams
        // would grow with each round.
        Open();
    }
}

TEST_F(DeviceOperationsTest, QuestionsStoreTheirAnswersAndTraceThem)
{
    EXPECT_EQ(QueryVolumes(session), 1);
    EXPECT_EQ(Volumes(), (std::vector<std::string>{"public", "media"}));
    EXPECT_EQ(QueryDomain(session), 1);
    EXPECT_STREQ(selectionContext.domain, "WORKGROUP");
    EXPECT_EQ(QuerySsl(session), 1);
    EXPECT_STREQ(selectionContext.ssl, "1");
    // The volumes leave no trace line; the domain and SSL answers leave one each.
    EXPECT_EQ(lan->traceLines, (std::vector<std::string>{"domain=WORKGROUP\n", "ssl=1\n"}));
}

TEST_F(DeviceOperationsTest, AnswersAreCutToTheirFieldsAndTracedWithoutControlCharacters)
{
    devices[0].answers[18] = std::string(200, 'd');
    devices[0].answers[19] = "enabled-by-default";
    ASSERT_EQ(QueryDomain(session), 1);
    // The domain field keeps 127 characters and the SSL field 7, which turns "enabled-by-default"
    // into "enabled".
    EXPECT_EQ(std::string(selectionContext.domain), std::string(127, 'd'));
    ASSERT_EQ(QuerySsl(session), 1);
    EXPECT_STREQ(selectionContext.ssl, "enabled");
    // The trace shows the answer as it came, before the field cut it.
    EXPECT_EQ(lan->traceLines,
              (std::vector<std::string>{"domain=" + std::string(200, 'd') + "\n", "ssl=enabled-by-default\n"}));

    devices[0].answers[18] = "WORK\x1b]2;owned\x07GROUP\r";
    lan->traceLines.clear();
    ASSERT_EQ(QueryDomain(session), 1);
    // Each control character, here escape, bell and carriage return, becomes one question mark, so
    // an answer cannot steer the terminal that shows the trace.
    EXPECT_EQ(lan->traceLines, std::vector<std::string>{"domain=WORK?]2;owned?GROUP?\n"});
}

TEST_F(DeviceOperationsTest, AnEmptyAnswerIsAnAnswer)
{
    OnRequest([this] { lan->Deliver(0, QueryReply(kDevice, ""), 2000); });
    // Filled with text first, so that an empty field afterwards proves that the empty answer was
    // stored.
    std::memset(selectionContext.ssl, 'x', sizeof selectionContext.ssl - 1);
    EXPECT_EQ(QuerySsl(session), 1);
    EXPECT_STREQ(selectionContext.ssl, "");
    EXPECT_EQ(lan->sent.size(), 1u);
    EXPECT_EQ(lan->sent[0].bytes.size(), 28u);
    EXPECT_EQ(QueryVolumes(session), 1);
    // Success with no volumes is a valid result: the return value says that the device answered,
    // not that it has volumes.
    EXPECT_EQ(volumeList.count, 0);
}

// Unlike the volume list, which is emptied before anything is sent, these text fields are written
// when an answer has arrived.
TEST_F(DeviceOperationsTest, AQuestionThatTimesOutLeavesItsFieldAsTheCallerLeftIt)
{
    lan->onSend = nullptr;
    CopyTextField(selectionContext.domain, "EARLIER");
    CopyTextField(selectionContext.ssl, "0");
    EXPECT_EQ(QueryDomain(session), 0);
    EXPECT_EQ(QuerySsl(session), 0);
    EXPECT_STREQ(selectionContext.domain, "EARLIER");
    EXPECT_STREQ(selectionContext.ssl, "0");
    EXPECT_TRUE(lan->traceLines.empty());
}

TEST_F(DeviceOperationsTest, VolumeAnswersAreSplitAtColons)
{
    // Empty pieces are dropped and a repeated name is kept once, at its first place, so "A:B::A"
    // gives A and B. A name is cut to 255 bytes. The literals with \x9C are split because the
    // letters b and e that follow are hex digits and would be read as part of the escape.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"A:B::A", {"A", "B"}},
        {":", {}},
        {"", {}},
        {"::one:", {"one"}},
        {"Fotos:\xC3\x9C"
         "bersicht",
         {"Fotos",
          "\xC3\x9C"
          "bersicht"}},
        {std::string(300, 'v') + ":x", {std::string(255, 'v'), "x"}},
    };
    for (const auto& [answer, expected] : cases) {
        devices[0].answers[3] = answer;
        EXPECT_EQ(QueryVolumes(session), 1);
        EXPECT_EQ(Volumes(), expected) << '"' << answer << '"';
        EXPECT_EQ(volumeList.count, static_cast<int32_t>(expected.size()));
    }
}

TEST_F(DeviceOperationsTest, QuestionsThrowAwayWhatWasQueuedBeforeThem)
{
    lan->Deliver(0, QueryReply(kDevice, "stale:answer"));
    lan->Deliver(0, QueryReply(kDevice, "older"));
    EXPECT_EQ(QueryVolumes(session), 1);
    EXPECT_EQ(Volumes(), (std::vector<std::string>{"public", "media"}));

    // The login does not empty the socket: a queued acceptance is taken.
    lan->onSend = nullptr;
    // Nothing answers the request itself, so a nonzero result can come from this earlier datagram
    // alone.
    lan->Deliver(0, QueryReply(kDevice, "1"));
    EXPECT_NE(VerifyAdminPassword(session), 0);
}

// Datagrams that come before the answer: which of them cost a poll. With a
// limit of 20, twenty costly ones still let the answer through; a twenty-first
// does not. Free ones cost no pause either.
struct Interference {
    const char* what;
    std::function<Bytes()> datagram;
    bool costsPoll;
};

TEST_F(DeviceOperationsTest, WhatCostsAPollWhileAQuestionWaits)
{
    DeviceProfile stranger;
    stranger.ipv4 = {192, 168, 0, 99};
    // The free rows are not query replies at all. The costly ones are, but fail on the client id,
    // the sender's address or the length.
    const Interference cases[] = {
        {"another program's discovery reply", [&] { return DiscoveryReply(stranger, ForeignClientId()); }, false},
        {"a set reply", [] { return SetReply(kDevice); }, false},
        {"an empty datagram", [] { return Bytes{}; }, false},
        {"a query reply for another program", [] { return QueryReply(kDevice, "x", ForeignClientId()); }, true},
        {"a query reply from another device",
         [] {
             return QueryReply({192, 168, 0, 99}, "x");
         },
         true},
        {"a query reply too short for its answer",
         [] {
             Bytes b = QueryReply(kDevice, "");
             // One byte short of the 28 that the header and the count need.
             b.resize(27);
             return b;
         },
         true},
    };
    for (const Interference& c : cases) {
        for (int count : {20, 21}) {
            SCOPED_TRACE(std::string(c.what) + " x " + std::to_string(count));
            OnRequest([&] {
                for (int i = 0; i < count; ++i) lan->Deliver(0, c.datagram(), 1000);
                // Due later than the interfering datagrams, so the question has to get past all of
                // them first.
                lan->Deliver(0, QueryReply(kDevice, "late"), 2000);
            });
            ForgetRecorded();
            // Cleared so that "late" from the previous round cannot pass for an answer in this
            // one.
            selectionContext.ssl[0] = '\0';
            // A question has 21 reads around its 20 pauses. Twenty costly datagrams leave the last
            // read for the answer; the twenty-first uses it up.
            const bool answered = !c.costsPoll || count == 20;
            EXPECT_EQ(QuerySsl(session), answered ? 1 : 0);
            EXPECT_STREQ(selectionContext.ssl, answered ? "late" : "");
            if (!c.costsPoll) {
                EXPECT_EQ(lan->sleeps.size(), 0u);
            }
        }
    }
}

TEST_F(DeviceOperationsTest, FailedReadsCostNoPoll)
{
    OnRequest([this] {
        // Fifty is well over the limit of 20 polls, so the answer would be missed if failed reads
        // were counted.
        for (int i = 0; i < 50; ++i) lan->DeliverFailedRead(0, 1000);
        lan->Deliver(0, QueryReply(kDevice, "0"), 2000);
    });
    EXPECT_EQ(QuerySsl(session), 1);
    EXPECT_EQ(lan->sleeps.size(), 0u);
}

TEST_F(DeviceOperationsTest, EndlessTrafficCannotHoldAnExchangePastItsDeadline)
{
    DeviceProfile stranger;
    stranger.ipv4 = {192, 168, 0, 99};
    const Bytes foreign = DiscoveryReply(stranger, ForeignClientId());
    struct FloodCase {
        const char* what;
        std::function<void()> flood;
        std::function<int32_t(ProtocolSession&)> run;
        // How long the operation takes when nothing answers, from the waits and pauses of the
        // table above: 11 x 10 + 10 x 100 = 1110 ms for the login, 101 x 10 + 100 x 100 = 11010 ms
        // for an order.
        int64_t nominalMilliseconds;
    };
    const FloodCase cases[] = {
        {"discovery replies during a question", [&] { lan->Flood(0, foreign, 500); }, QuerySsl, 2320},
        {"failed reads during the login", [&] { lan->FloodFailedReads(0, 500); }, VerifyAdminPassword, 1110},
        {"discovery replies during an order", [&] { lan->Flood(0, foreign, 500); }, EnableDhcpClient, 11010},
    };
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.what);
        OnRequest(c.flood);
        const int64_t start = lan->NowMilliseconds();
        EXPECT_EQ(c.run(session), 0);
        const int64_t took = lan->NowMilliseconds() - start;
        // Free datagrams must not shorten the exchange either: it lasts at least as long as it
        // would in silence.
        EXPECT_GE(took, c.nominalMilliseconds);
        // The allowance is 200 ms plus a tenth of the nominal time, and 1 ms for rounding. For a
        // question that is 2320 + 200 + 232 + 1 = 2753 ms.
        EXPECT_LE(took, c.nominalMilliseconds + 200 + c.nominalMilliseconds / 10 + 1);
        // Gets rid of the flood, which would otherwise run on into the discovery and the next
        // case.
        Open();
        DiscoverAndSelect(devices, "192.168.0.32");
    }

    // And the answer still gets through the flood.
    OnRequest([&] {
        lan->Flood(0, foreign, 200, 5000);
        lan->Deliver(0, QueryReply(kDevice, "1"), 300'000);
    });
    EXPECT_EQ(QuerySsl(session), 1);
    EXPECT_STREQ(selectionContext.ssl, "1");
}

TEST_F(DeviceOperationsTest, LoginReturnsTheDevicesAcceptFlag)
{
    struct LoginCase {
        const char* password;
        std::string replyFlag; // empty: let the scripted device decide
        int32_t expected;
    };
    devices[0].adminPassword = "s3cret";
    // The result is the flag byte itself, so an accepted login gives '1', which is 49, and not 1.
    // Callers must test for nonzero.
    const LoginCase cases[] = {
        {"s3cret", "", '1'},
        {"wrong", "", 0},
        {"any", std::string(1, '\xFF'), -1}, // read as a signed byte: still nonzero
        {"any", "A", 'A'},
    };
    for (const LoginCase& c : cases) {
        CopyTextField(selectionContext.password, c.password);
        if (c.replyFlag.empty()) {
            // Brings back the scripted device, which a row with its own reply flag has replaced.
            Attach(*lan, devices);
        } else {
            OnRequest([&] { lan->Deliver(0, QueryReply(kDevice, c.replyFlag), 1000); });
        }
        EXPECT_EQ(VerifyAdminPassword(session), c.expected) << c.password;
    }
    Attach(*lan, devices);
    CopyTextField(selectionContext.password, "s3cret");
    ASSERT_NE(VerifyAdminPassword(session), 0);
    EXPECT_EQ(std::string(devices[0].received.back().begin() + 28, devices[0].received.back().end()),
              "admin\x55\xAAs3cret");

    // A reply without its flag byte is too short to be read, and costs a poll.
    OnRequest([this] {
        Bytes flagless = QueryReply(kDevice, "");
        lan->Deliver(0, flagless, 1000);
    });
    EXPECT_EQ(VerifyAdminPassword(session), 0);
    // Ten pauses are the whole allowance of a login, so it went on polling until its limit.
    EXPECT_EQ(lan->sleeps.size(), 10u);

    // Where a refusal must be told from silence: answered with flag 0, or not answered.
    int8_t flag = 1;
    Attach(*lan, devices);
    CopyTextField(selectionContext.password, "wrong");
    // The return value says whether a reply came and the flag what it said; VerifyAdminPassword
    // gives 0 in both cases.
    EXPECT_EQ(AskAdminLogin(session, &flag), 1);
    EXPECT_EQ(flag, 0);
    OnRequest([] {});
    flag = 1;
    EXPECT_EQ(AskAdminLogin(session, &flag), 0);
    EXPECT_EQ(flag, 0);
}

TEST_F(DeviceOperationsTest, StaticAddressWaitsForTheNewAddressAndMovesTheDevice)
{
    OnRequest([this] {
        lan->Deliver(0, SetReply(kDevice), 1000); // still the old address: dropped
        lan->Deliver(0, SetReply({192, 168, 0, 40}), 2000);
    });
    deviceList.head->dhcpFlag[0] = '0';
    ASSERT_EQ(SetStaticAddress(session), 1);
    EXPECT_EQ(lan->sleeps.size(), 1u) << "the old-address confirmation cost one poll";

    const DeviceRecord& r = *deviceList.head;
    EXPECT_STREQ(r.ipText, "192.168.0.40");
    const uint8_t ip[] = {192, 168, 0, 40};
    // The address is held as text and as bytes, and both forms must move together.
    EXPECT_EQ(0, std::memcmp(r.ipv4, ip, 4));
    EXPECT_STREQ(r.netmaskText, "255.255.0.0");
    EXPECT_STREQ(r.gatewayText, "192.168.0.254");
    EXPECT_STREQ(r.dhcpFlag, "0");
    EXPECT_STREQ(r.name, "STORAGE-1");
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.40");

    const Bytes& request = lan->sent.back().bytes;
    EXPECT_EQ(std::string(request.begin() + 60, request.end()), "192.168.0.40");

    // The next question goes to the device at its new address.
    Attach(*lan, devices);
    // The scripted device did not see the order, since the script answered in its place, so its
    // address is changed by hand.
    devices[0].profile.ipv4 = {192, 168, 0, 40};
    devices[0].answers[19] = "0";
    EXPECT_EQ(QuerySsl(session), 1);
}

TEST_F(DeviceOperationsTest, StaticAddressOverTheScriptedDeviceThenRediscovery)
{
    ASSERT_EQ(SetStaticAddress(session), 1);
    DiscoverDevices(session, 3, 3);
    // One record, not two: the device found at its new address does not appear beside its old
    // entry.
    ASSERT_EQ(deviceList.count, 1);
    EXPECT_STREQ(deviceList.head->ipText, "192.168.0.40");
    EXPECT_STREQ(deviceList.head->netmaskText, "255.255.0.0");
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.40");
}

TEST_F(DeviceOperationsTest, DhcpTakesTheFirstConfirmationAndItsAddress)
{
    OnRequest([this] {
        lan->Deliver(0, SetReply({10, 0, 0, 5}, ForeignClientId()), 1000); // costs a poll
        lan->Deliver(0, SetReply({192, 168, 0, 77}), 2000);
        // Already settled by the confirmation for .77, so this later address must not show up in
        // the record.
        lan->Deliver(0, SetReply({192, 168, 0, 78}), 3000);
    });
    ASSERT_EQ(EnableDhcpClient(session), 1);
    EXPECT_EQ(lan->sleeps.size(), 1u);
    const DeviceRecord& r = *deviceList.head;
    EXPECT_STREQ(r.ipText, "192.168.0.77");
    const uint8_t ip[] = {192, 168, 0, 77};
    EXPECT_EQ(0, std::memcmp(r.ipv4, ip, 4));
    // The netmask and gateway stay as discovered; the values typed into the selection belong to
    // the static order and are not used here.
    EXPECT_STREQ(r.netmaskText, "255.255.255.0");
    EXPECT_STREQ(r.gatewayText, "192.168.0.1");
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.77");
    EXPECT_EQ(lan->sent.back().bytes.size(), 60u);
}

TEST_F(DeviceOperationsTest, AFailedOrderLeavesTheDeviceWhereItWas)
{
    devices[0].answersOrders = false;
    EXPECT_EQ(SetStaticAddress(session), 0);
    EXPECT_EQ(EnableDhcpClient(session), 0);
    EXPECT_STREQ(deviceList.head->ipText, "192.168.0.32");
    EXPECT_STREQ(deviceList.head->netmaskText, "255.255.255.0");
    EXPECT_STREQ(selectionContext.deviceAddress, "192.168.0.32");
}

} // namespace
