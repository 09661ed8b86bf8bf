#include "platform/win32/local_address_choice.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

uint32_t Ip(const char* text)
{
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

std::vector<std::string> Texts(const std::vector<uint32_t>& addresses)
{
    std::vector<std::string> texts;
    for (const uint32_t address : addresses) {
        in_addr inet{};
        inet.s_addr = address;
        char text[16] = {};
        inet_ntop(AF_INET, &inet, text, sizeof text);
        texts.emplace_back(text);
    }
    return texts;
}

// An Ethernet adapter that is up, can carry multicast and has one preferred
// address; each case changes what it is about.
AdapterFacts Ethernet(const char* address, bool gateway, unsigned long metric = 25,
                      const wchar_t* description = L"Intel(R) Ethernet Connection I219-V")
{
    AdapterFacts adapter{};
    adapter.ifType = IF_TYPE_ETHERNET_CSMACD;
    adapter.up = true;
    adapter.multicast = true;
    adapter.tunnelType = TUNNEL_TYPE_NONE;
    adapter.connectionType = NET_IF_CONNECTION_DEDICATED;
    adapter.defaultGateway = gateway;
    adapter.ipv4Metric = metric;
    adapter.description = description;
    adapter.addresses.push_back({Ip(address), IpDadStatePreferred});
    return adapter;
}

AdapterFacts HyperV(const char* address, bool gateway = false)
{
    return Ethernet(address, gateway, 5000, L"Hyper-V Virtual Ethernet Adapter #2");
}

template <typename Change>
AdapterFacts With(AdapterFacts adapter, Change change)
{
    change(adapter);
    return adapter;
}

struct ChoiceCase {
    const char* what;
    std::vector<AdapterFacts> adapters;
    std::vector<std::string> chosen;
};

std::vector<ChoiceCase> Cases()
{
    const AdapterFacts lan = Ethernet("192.168.1.20", true);
    std::vector<AdapterFacts> ten;
    for (int i = 0; i < 9; ++i) {
        ten.push_back(Ethernet(("10.0." + std::to_string(i) + ".5").c_str(), false, 25, L"USB Ethernet"));
    }
    ten.push_back(lan);
    return {
        {"a second adapter without a gateway comes after the LAN",
         {Ethernet("10.10.0.1", false), lan},
         {"192.168.1.20", "10.10.0.1"}},
        {"an APIPA address on a cable to a device is kept, after the LAN",
         {Ethernet("169.254.12.7", false), lan},
         {"192.168.1.20", "169.254.12.7"}},
        {"the Hyper-V switches come after every physical adapter, even one with a gateway",
         {HyperV("172.22.16.1"), HyperV("192.168.50.2", true), Ethernet("10.10.0.1", false), lan},
         {"192.168.1.20", "10.10.0.1", "192.168.50.2", "172.22.16.1"}},
        {"a disconnected adapter's address is left out",
         {With(Ethernet("192.168.7.4", true), [](AdapterFacts& a) { a.up = false; }), lan},
         {"192.168.1.20"}},
        {"PPP links and adapters without multicast are left out",
         {With(Ethernet("10.200.0.7", true),
               [](AdapterFacts& a) {
                   a.ifType = IF_TYPE_PPP;
                   a.multicast = false;
                   a.connectionType = NET_IF_CONNECTION_DEMAND;
               }),
          With(Ethernet("10.201.0.7", true), [](AdapterFacts& a) { a.ifType = IF_TYPE_PPP; }),
          With(Ethernet("10.202.0.7", true), [](AdapterFacts& a) { a.multicast = false; }), lan},
         {"192.168.1.20"}},
        {"tunnels are left out, by type or by tunnel kind",
         {With(Ethernet("10.64.0.2", true), [](AdapterFacts& a) { a.ifType = IF_TYPE_TUNNEL; }),
          With(Ethernet("10.65.0.2", false), [](AdapterFacts& a) { a.tunnelType = TUNNEL_TYPE_TEREDO; }), lan},
         {"192.168.1.20"}},
        {"loopback is left out, as an adapter and as an address",
         {With(Ethernet("127.0.0.1", false), [](AdapterFacts& a) { a.ifType = IF_TYPE_SOFTWARE_LOOPBACK; }),
          Ethernet("127.0.0.2", true), lan},
         {"192.168.1.20"}},
        {"addresses that are not preferred are left out",
         {With(Ethernet("192.168.1.20", true),
               [](AdapterFacts& a) {
                   a.addresses = {{Ip("192.168.1.30"), IpDadStateDuplicate},
                                  {Ip("192.168.1.31"), IpDadStateTentative},
                                  {Ip("192.168.1.32"), IpDadStateDeprecated},
                                  {Ip("192.168.1.33"), IpDadStateInvalid},
                                  {Ip("192.168.1.20"), IpDadStatePreferred}};
               })},
         {"192.168.1.20"}},
        {"an address on two adapters is listed once, where the better adapter puts it",
         {HyperV("192.168.1.20"), lan,
          With(Ethernet("10.10.0.1", false), [](AdapterFacts& a) { a.addresses.push_back(a.addresses[0]); })},
         {"192.168.1.20", "10.10.0.1"}},
        {"a demand-dial or proprietary virtual adapter counts as virtual",
         {With(Ethernet("10.8.0.6", true), [](AdapterFacts& a) { a.connectionType = NET_IF_CONNECTION_DEMAND; }),
          With(Ethernet("10.9.0.6", true), [](AdapterFacts& a) { a.ifType = IF_TYPE_PROP_VIRTUAL; }),
          Ethernet("10.10.0.1", false)},
         {"10.10.0.1", "10.8.0.6", "10.9.0.6"}},
        {"among adapters with a gateway the lower metric comes first, then the lower address",
         {Ethernet("192.168.1.40", true, 50), Ethernet("192.168.1.30", true, 50), Ethernet("192.168.1.99", true, 25)},
         {"192.168.1.99", "192.168.1.30", "192.168.1.40"}},
        {"of ten adapters eight are taken, the LAN among them though the system lists it last",
         ten,
         {"192.168.1.20", "10.0.0.5", "10.0.1.5", "10.0.2.5", "10.0.3.5", "10.0.4.5", "10.0.5.5", "10.0.6.5"}},
        {"no adapter, no address", {}, {}},
    };
}

TEST(LocalAddressChoiceTest, UsableAddressesComeInTheirPlaceWhateverTheSystemsOrder)
{
    for (ChoiceCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Texts(ChooseLocalAddresses(c.adapters, 8)), c.chosen);
        // The same adapters in other orders: every order for a few, some for many.
        std::vector<size_t> order(c.adapters.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        for (int round = 0; round < 120 && std::next_permutation(order.begin(), order.end()); ++round) {
            std::vector<AdapterFacts> shuffled;
            for (const size_t i : order) shuffled.push_back(c.adapters[i]);
            ASSERT_EQ(Texts(ChooseLocalAddresses(shuffled, 8)), c.chosen) << "round " << round;
        }
        std::reverse(c.adapters.begin(), c.adapters.end());
        EXPECT_EQ(Texts(ChooseLocalAddresses(c.adapters, 8)), c.chosen) << "reversed";
    }
}

TEST(LocalAddressChoiceTest, TheBoundIsTheCallersAndKeepsTheBestPlaced)
{
    const std::vector<AdapterFacts> adapters = {HyperV("172.22.16.1"), Ethernet("10.10.0.1", false),
                                                Ethernet("192.168.1.20", true)};
    EXPECT_EQ(Texts(ChooseLocalAddresses(adapters, 1)), std::vector<std::string>{"192.168.1.20"});
    EXPECT_TRUE(ChooseLocalAddresses(adapters, 0).empty());
}

} // namespace
