// lumora-devsim: a simulated storage device for the lab.

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/devsim/devsim_options.h"
#include "tools/devsim/sim_device.h"
#include "tools/devsim/sim_socket.h"
#include "tools/devsim/web_page.h"

namespace {

// Set by the signal handler, which can reach nothing else.
volatile std::sig_atomic_t stopRequested = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void RequestStop(int)
{
    stopRequested = 1;
}

using SteadyClock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kBurstSpacing{20};

struct PendingReply {
    SteadyClock::time_point due;
    Octets datagram;
    Ipv4Bytes requester;
};

class DatagramLog {
public:
    bool Open(const std::string& path)
    {
        if (path.empty()) return true;
        file_.reset(std::fopen(path.c_str(), "a"));
        return file_ != nullptr;
    }
    // `milliseconds` since the simulator started; `at` on the system's
    // monotonic clock, which the lab's own scripts read too.
    void Write(long long milliseconds, SteadyClock::time_point at, const Ipv4Bytes& from, uint16_t port,
               const uint8_t* data, size_t length)
    {
        FILE* file = file_.get();
        if (file == nullptr) return;
        const auto atMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch());
        std::fprintf(file, "rx t=%lld at_us=%lld from=%s:%u len=%zu hex=", milliseconds,
                     static_cast<long long>(atMicroseconds.count()), DottedText(from).c_str(), port, length);
        for (size_t i = 0; i < length; ++i) std::fprintf(file, "%02x", data[i]);
        std::fputc('\n', file);
        std::fflush(file);
    }

private:
    struct Close {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, Close> file_;
};
static_assert(!std::is_copy_constructible_v<DatagramLog>, "a copy would close the log twice");

class Simulator {
public:
    explicit Simulator(SimOptions options) : options_(std::move(options)) {}

    int Run()
    {
        std::string error;
        if (!socket_.Open(options_.interfaceAddress, error)) return Fatal(error);
        if (!log_.Open(options_.logPath)) return Fatal("cannot open the log " + options_.logPath);
        if (options_.httpPort != 0 && !web_.Start(options_.httpPort, options_.devices[0].name, error)) {
            return Fatal(error);
        }
        std::fprintf(stderr, "lumora-devsim: %zu device(s) on %s\n", options_.devices.size(),
                     socket_.LocalAddress().c_str());
        const auto start = SteadyClock::now();
        uint8_t buffer[65536];
        while (stopRequested == 0) {
            SendDueReplies();
            Ipv4Bytes from{};
            uint16_t port = 0;
            const long n = socket_.Receive(buffer, sizeof buffer, WaitMilliseconds(), from, port);
            if (n <= 0) continue;
            const auto now = SteadyClock::now();
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
            log_.Write(elapsed.count(), now, from, port, buffer, static_cast<size_t>(n));
            Answer(buffer, static_cast<size_t>(n), from);
        }
        return 0;
    }

private:
    static int Fatal(const std::string& reason)
    {
        std::fprintf(stderr, "lumora-devsim: %s\n", reason.c_str());
        return 1;
    }

    void Answer(const uint8_t* request, size_t length, const Ipv4Bytes& from)
    {
        for (SimDevice& device : options_.devices) {
            std::vector<Octets> replies;
            HandleRequest(device, request, length, replies);
            if (replies.empty()) continue;
            // The burst is paced, as another program's discovery replies
            // would come, rather than thrown at the socket all at once.
            std::chrono::microseconds offset{0};
            if (request[0] != 1) {
                for (int i = 0; i < options_.foreignBurst; ++i) {
                    Schedule(ForeignDiscoveryReply(device), from, offset);
                    offset += kBurstSpacing;
                }
            }
            for (const Octets& reply : replies) {
                for (int i = 0; i < options_.copies; ++i) Schedule(reply, from, offset);
            }
        }
        SendDueReplies();
    }

    void Schedule(Octets datagram, const Ipv4Bytes& requester, std::chrono::microseconds offset)
    {
        const auto due = SteadyClock::now() + std::chrono::milliseconds(options_.delayMilliseconds) + offset;
        const auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                                         [](auto t, const PendingReply& p) { return t < p.due; });
        pending_.insert(at, {due, std::move(datagram), requester});
    }

    void SendDueReplies()
    {
        const auto now = SteadyClock::now();
        while (!pending_.empty() && pending_.front().due <= now) {
            const PendingReply& reply = pending_.front();
            if (options_.replyUnicast) {
                socket_.SendTo(reply.datagram, reply.requester);
            } else {
                socket_.SendToGroup(reply.datagram);
            }
            pending_.pop_front();
        }
    }

    int WaitMilliseconds() const
    {
        if (pending_.empty()) return 200;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(pending_.front().due - SteadyClock::now());
        return left.count() < 0 ? 0 : static_cast<int>(left.count()) + 1;
    }

    SimOptions options_;
    SimSocket socket_;
    DatagramLog log_;
    WebPage web_;
    std::deque<PendingReply> pending_; // in due order
};

bool WantsHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (WantsHelp(argc, argv)) {
        std::fputs(kSimHelp, stdout);
        return 0;
    }
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lumora-devsim: %s\nTry 'lumora-devsim --help'.\n", error.c_str());
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    return Simulator(std::move(options)).Run();
}
