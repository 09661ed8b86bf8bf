#include "tools/devsim/web_page.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string HtmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace

WebPage::~WebPage()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

bool WebPage::Start(int port, const std::string& deviceName, std::string& error)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(static_cast<uint16_t>(port));
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        listen(listener_, 8) != 0) {
        error = std::string("web page: ") + std::strerror(errno);
        return false;
    }
    body_ = "<!DOCTYPE html><html><head><title>" + HtmlEscaped(deviceName) + "</title></head><body><h1>" +
            HtmlEscaped(deviceName) + "</h1><p>Simulated storage device</p></body></html>\n";
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void WebPage::Serve()
{
    while (!stopping_) {
        pollfd entry{listener_, POLLIN, 0};
        if (poll(&entry, 1, 200) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Read what the request sent so far, without waiting for more.
        pollfd request{client, POLLIN, 0};
        if (poll(&request, 1, 500) > 0) {
            char ignored[2048];
            (void)recv(client, ignored, sizeof ignored, MSG_DONTWAIT);
        }
        const std::string response =
            "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Content-Length: " +
            std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        (void)send(client, response.data(), response.size(), MSG_NOSIGNAL);
        close(client);
    }
}
