#pragma once

#include <atomic>
#include <string>
#include <thread>

// A small web page for the device, enough for a connection probe and a
// browser to find something there.
class WebPage {
public:
    WebPage() = default;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;
    ~WebPage();
    bool Start(int port, const std::string& deviceName, std::string& error);

private:
    void Serve();

    int listener_ = -1;
    std::string body_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
