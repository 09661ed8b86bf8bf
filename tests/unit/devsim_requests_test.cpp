/*
 * Feeds requests straight to the simulated device's handler, without a network, and looks at the
 * replies it collects. Well-formed requests must give exactly one reply that echoes the client id;
 * cut, lying or random ones must do no harm. The helpers build a request with a common header, and
 * the tests then add the sub-code and payload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/devsim/sim_device.h"
#include "tools/devsim/sim_socket.h"

// The simulator's socket has one owner, which may hand it on: a copy would
// close it twice.
static_assert(!std::is_copy_constructible_v<SimSocket> && !std::is_copy_assignable_v<SimSocket>);
// Handing the socket on must not fail halfway, or it could be unclear which object has to close
// it.
static_assert(std::is_nothrow_move_constructible_v<SimSocket> && std::is_nothrow_move_assignable_v<SimSocket>);

namespace {

// A request of `kind` with a client id, naming `device`, cut to `length`.
Octets Request(uint8_t kind, const SimDevice& device, size_t length)
{
    // At least 21 bytes, so that the addresses written up to byte 20 fit. The final resize then
    // cuts a discovery back to its 11 bytes or leaves zeros after the header.
    Octets request(std::max<size_t>(length, 21), 0);
    request[0] = kind;
    for (int i = 1; i <= 10; ++i) request[i] = static_cast<uint8_t>(0xA0 + i);
    std::copy(device.mac.begin(), device.mac.end(), request.begin() + 11);
    std::copy(device.ip.begin(), device.ip.end(), request.begin() + 17);
    request.resize(length);
    return request;
}

// The request must already be at least 22 bytes long, since the sub-code is written at index 21.
Octets WithSubCode(Octets request, uint8_t subCode)
{
    request[21] = subCode;
    return request;
}

TEST(DevsimRequestsTest, AnswersEachWellFormedRequestOnce)
{
    SimDevice device;
    device.adminPassword = "pw";
    Octets login = WithSubCode(Request(3, device, 28), 4);
    const std::string payload = "admin\x55\xAApw";
    login.insert(login.end(), payload.begin(), payload.end());
    // Sets the low byte of the count, which is enough for a payload under 256 bytes. Here it is 5
    // + 2 + 2 = 9.
    login[24] = static_cast<uint8_t>(payload.size());

    // Each request is paired with the kind of its reply: 1 gives 8, 3 gives 4 and 5 gives 6.
    const std::vector<std::pair<Octets, uint8_t>> cases = {
        {Request(1, device, 11), 8},
        {WithSubCode(Request(3, device, 28), 3), 4},
        {WithSubCode(Request(3, device, 28), 18), 4},
        {WithSubCode(Request(3, device, 28), 19), 4},
        {login, 4},
        {WithSubCode(Request(5, device, 60), 2), 6},
    };
    for (const auto& [request, replyKind] : cases) {
        std::vector<Octets> replies;
        HandleRequest(device, request.data(), request.size(), replies);
        ASSERT_EQ(replies.size(), 1u) << "request kind " << int(request[0]);
        EXPECT_EQ(replies[0][0], replyKind);
        EXPECT_TRUE(std::equal(request.begin() + 1, request.begin() + 11, replies[0].begin() + 1))
            << "the client id is echoed";
    }
}

TEST(DevsimRequestsTest, ShortMalformedOrStrangeRequestsGetNoReplyAndNoCrash)
{
    SimDevice device;
    Octets order = WithSubCode(Request(5, device, 60), 1);
    const std::string address = "10.77.1.40";
    order.insert(order.end(), address.begin(), address.end());
    order[56] = static_cast<uint8_t>(address.size());

    // Every truncation of an addressed request goes unanswered.
    for (const Octets& whole : {WithSubCode(Request(3, device, 28), 3), order}) {
        // Stops one short of the whole request, which would be answered.
        for (size_t length = 0; length < whole.size(); ++length) {
            std::vector<Octets> replies;
            HandleRequest(device, whole.data(), length, replies);
            EXPECT_TRUE(replies.empty()) << "kind " << int(whole[0]) << " cut to " << length;
        }
    }
    // An order whose counted address runs past the datagram, or is no address.
    for (uint8_t claimed : {uint8_t{11}, uint8_t{200}}) {
        Octets lying = order;
        lying[56] = claimed;
        std::vector<Octets> replies;
        HandleRequest(device, lying.data(), lying.size(), replies);
        EXPECT_TRUE(replies.empty());
    }
    EXPECT_EQ(DottedText(device.ip), "10.77.1.20") << "nothing moved the device";

    // Random bytes, of random lengths, of every kind.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        Octets noise(random() % 200);
        for (auto& byte : noise) byte = static_cast<uint8_t>(random());
        // Keeps the kind between 0 and 8, so that much of the noise gets past the choice of kind
        // and into the code behind it.
        if (!noise.empty()) noise[0] = static_cast<uint8_t>(random() % 9);
        // A random order might change the device, so each input gets a fresh copy.
        SimDevice copy = device;
        std::vector<Octets> replies;
        HandleRequest(copy, noise.data(), noise.size(), replies);
    }
}

} // namespace
