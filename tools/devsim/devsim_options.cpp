#include "tools/devsim/devsim_options.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

const char* const kSimHelp =
    "Usage: lumora-devsim [OPTIONS]\n"
    "\n"
    "A simulated storage device that answers the utility's UDP protocol on port\n"
    "13579. Run it only inside a lab network namespace.\n"
    "\n"
    "Device:\n"
    "  --name NAME              device name (default LUMORA-SIM)\n"
    "  --ip A.B.C.D             the device's address\n"
    "  --mac XX:XX:XX:XX:XX:XX  hardware address\n"
    "  --kind 2|7|8             discovery reply layout (default 8)\n"
    "  --netmask, --gateway     texts of its LAN settings\n"
    "  --dhcp 0|1               whether it takes its address by DHCP\n"
    "  --class N, --subclass N  class codes of kinds 7 and 8 (default 3 and 3)\n"
    "  --model TEXT             model text of kind 8\n"
    "  --volumes A:B:C          answer to the volume question\n"
    "  --domain TEXT, --ssl TEXT answers to those questions\n"
    "  --admin-user NAME        administrator user name (default admin)\n"
    "  --admin-password-file F  file whose first line is the administrator password\n"
    "                           (default: empty password)\n"
    "  --dhcp-address A.B.C.D   the address it moves to when told to use DHCP\n"
    "  --ignore LIST            leave these unanswered: discovery, volumes, domain,\n"
    "                           ssl, login, set, dhcp (comma-separated)\n"
    "  --count N                N devices like this one, addresses, hardware\n"
    "                           addresses and names counting up\n"
    "\n"
    "Behaviour:\n"
    "  --interface A.B.C.D      local address to listen and reply on (default: the\n"
    "                           first non-loopback one)\n"
    "  --reply-to group|unicast where replies go (default group)\n"
    "  --copies N               send every reply N times\n"
    "  --delay-ms N             answer after N ms\n"
    "  --foreign-burst N        before each answer to a question or order, send N\n"
    "                           discovery replies carrying another program's id,\n"
    "                           one every 20 microseconds\n"
    "  --http-port P            serve a small web page on port P\n"
    "  --log FILE               log every datagram received, one line each\n";

namespace {

bool ParseMac(const std::string& text, std::array<uint8_t, 6>& mac)
{
    unsigned b[6] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) != 6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(b[i]);
    return true;
}

bool ParseNumber(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < low || n > high) return false;
    value = static_cast<int>(n);
    return true;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

bool ReadFirstLine(const std::string& path, std::string& line)
{
    std::ifstream file(path);
    if (!file) return false;
    std::getline(file, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Device number i of `count`: the address, hardware address and name count up.
SimDevice Clone(const SimDevice& first, int i)
{
    SimDevice device = first;
    device.ip[3] = static_cast<uint8_t>(first.ip[3] + i);
    device.mac[5] = static_cast<uint8_t>(first.mac[5] + i);
    if (i > 0) device.name = first.name + "-" + std::to_string(i + 1);
    return device;
}

bool Reject(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

bool ApplyDeviceOption(const std::string& flag, const std::string& value, SimDevice& device, int& count,
                       std::string& error)
{
    int number = 0;
    if (flag == "--name") {
        device.name = value;
    } else if (flag == "--ip") {
        if (!ParseDotted(value, device.ip)) return Reject(error, "bad --ip");
    } else if (flag == "--mac") {
        if (!ParseMac(value, device.mac)) return Reject(error, "bad --mac");
    } else if (flag == "--kind") {
        if (!ParseNumber(value, 2, 8, number) || (number != 2 && number != 7 && number != 8)) {
            return Reject(error, "--kind is 2, 7 or 8");
        }
        device.kind = number;
    } else if (flag == "--netmask") {
        device.netmask = value;
    } else if (flag == "--gateway") {
        device.gateway = value;
    } else if (flag == "--dhcp") {
        if (value != "0" && value != "1") return Reject(error, "--dhcp is 0 or 1");
        device.dhcp = value[0];
    } else if (flag == "--class") {
        if (!ParseNumber(value, 0, 255, device.classCode)) return Reject(error, "bad --class");
    } else if (flag == "--subclass") {
        if (!ParseNumber(value, 0, 255, device.subclassCode)) return Reject(error, "bad --subclass");
    } else if (flag == "--model") {
        device.model = value;
    } else if (flag == "--volumes") {
        device.volumes = value;
    } else if (flag == "--domain") {
        device.domain = value;
    } else if (flag == "--ssl") {
        device.ssl = value;
    } else if (flag == "--admin-user") {
        device.adminUser = value;
    } else if (flag == "--admin-password-file") {
        if (!ReadFirstLine(value, device.adminPassword)) return Reject(error, "cannot read " + value);
    } else if (flag == "--dhcp-address") {
        if (!ParseDotted(value, device.dhcpAddress)) return Reject(error, "bad --dhcp-address");
    } else if (flag == "--ignore") {
        device.ignored = SplitList(value);
    } else if (flag == "--count") {
        if (!ParseNumber(value, 1, 200, count)) return Reject(error, "--count is 1 to 200");
    } else {
        return Reject(error, "unknown option " + flag);
    }
    return true;
}

bool ApplyBehaviourOption(const std::string& flag, const std::string& value, SimOptions& options, std::string& error,
                          bool& known)
{
    known = true;
    if (flag == "--interface") {
        Ipv4Bytes unused{};
        if (!ParseDotted(value, unused)) return Reject(error, "bad --interface");
        options.interfaceAddress = value;
    } else if (flag == "--reply-to") {
        if (value != "group" && value != "unicast") return Reject(error, "--reply-to is group or unicast");
        options.replyUnicast = value == "unicast";
    } else if (flag == "--copies") {
        if (!ParseNumber(value, 1, 10, options.copies)) return Reject(error, "--copies is 1 to 10");
    } else if (flag == "--delay-ms") {
        if (!ParseNumber(value, 0, 60000, options.delayMilliseconds)) return Reject(error, "bad --delay-ms");
    } else if (flag == "--foreign-burst") {
        if (!ParseNumber(value, 0, 100000, options.foreignBurst)) return Reject(error, "bad --foreign-burst");
    } else if (flag == "--http-port") {
        if (!ParseNumber(value, 1, 65535, options.httpPort)) return Reject(error, "bad --http-port");
    } else if (flag == "--log") {
        options.logPath = value;
    } else {
        known = false;
    }
    return true;
}

} // namespace

bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error)
{
    SimDevice device;
    int count = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) {
            error = "option " + flag + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool known = false;
        if (!ApplyBehaviourOption(flag, value, options, error, known)) return false;
        if (!known && !ApplyDeviceOption(flag, value, device, count, error)) return false;
    }
    for (int i = 0; i < count; ++i) options.devices.push_back(Clone(device, i));
    return true;
}
