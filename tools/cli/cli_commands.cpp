#include "tools/cli/cli_commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lan/admin_credentials.h"
#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/device_output.h"
#include "tools/cli/drive_commands.h"
#include "tools/cli/password_input.h"

namespace {

const char* const kHelp =
    "Usage: lumora-cli [--trace] COMMAND [ARGUMENTS]\n"
    "\n"
    "Finds the storage devices on the local networks and changes their settings.\n"
    "The device commands first run a discovery (about one second per local\n"
    "address), then act on the device whose IP address is given, as the window\n"
    "does.\n"
    "\n"
    "Commands:\n"
    "  discover [--json]     List the devices that answer: name, IP, netmask,\n"
    "                        gateway, DHCP and the local address they answered on.\n"
    "  volumes IP            List the device's volumes, one a line.\n"
    "  domain IP             Print the device's domain or workgroup.\n"
    "  ssl IP                Print the device's answer on whether its web\n"
    "                        interface uses https.\n"
    "  login IP [USER]       Check an administrator login (USER defaults to the\n"
    "                        default administrator). The password is read from\n"
    "                        standard input, or asked for without echo.\n"
    "  set-ip IP NEW NETMASK [GATEWAY]\n"
    "                        Give the device a static address. Logs in as\n"
    "                        administrator first: the default credentials, then\n"
    "                        the password from standard input or a prompt.\n"
    "  dhcp IP               Make the device take its address by DHCP (same login).\n";

const char* const kHelpEnd =
    "  help                  Show this text.\n"
    "\n"
    "Options:\n"
    "  --trace               Also write the protocol's trace lines to standard error.\n"
    "\n"
    "Exit status: 0 on success, 1 when the device refuses or does not answer,\n"
    "2 on wrong usage.\n";

// An address as the protocol compares it: dotted decimal, no leading zeros.
bool IsDottedAddress(const char* text)
{
    uint32_t address = 0;
    if (std::strlen(text) >= kAddressTextSize || ParseIpv4Text(text, &address) == 0) return false;
    uint8_t bytes[4];
    AddressBytes(address, bytes);
    char canonical[kAddressTextSize];
    FormatAddressText(bytes, canonical);
    return std::strcmp(canonical, text) == 0;
}

class StderrTrace final : public ConsoleTrace {
public:
    void Write(const char* line) override { std::fputs(line, stderr); }
};

class QuietTrace final : public ConsoleTrace {
public:
    void Write(const char*) override {}
};

// Discovers, then selects the device at `ip` as a click on its row would.
bool DiscoverAndSelect(const char* ip)
{
    DiscoverDevices(3, 3);
    if (!DeviceListContains(ip)) return false;
    CopyTextField(selectionContext.deviceAddress, ip);
    CopyTextField(selectionContext.shareHost, ip);
    return true;
}

void ForgetPassword()
{
    std::memset(selectionContext.password, 0, sizeof selectionContext.password);
}

// The default credentials first; when the device refuses them, the password
// the user gives for the default administrator.
bool LogInAsAdministrator()
{
    const AdminCredentials defaults = DefaultAdminCredentials();
    CopyTextField(selectionContext.userName, defaults.userName);
    CopyTextField(selectionContext.password, defaults.password);
    if (VerifyAdminPassword() != 0) return true;

    const std::string prompt = std::string("Administrator password for ") + defaults.userName + ": ";
    char password[kCredentialSize] = {};
    if (!ReadPassword(prompt.c_str(), password, sizeof password)) password[0] = '\0';
    CopyTextField(selectionContext.password, password);
    std::memset(password, 0, sizeof password);
    const bool accepted = VerifyAdminPassword() != 0;
    ForgetPassword();
    return accepted;
}

struct Command {
    const char* name;
    int minArguments;
    int maxArguments;
    int (*run)(const std::vector<std::string>& arguments);
};

int Discover(const std::vector<std::string>& arguments)
{
    const bool json = !arguments.empty();
    if (json && arguments[0] != "--json") return Usage("discover takes only --json");
    DiscoverDevices(3, 3);
    if (json) {
        PrintDeviceJson(stdout);
    } else {
        PrintDeviceTable(stdout);
    }
    return kSuccess;
}

int Volumes(const std::vector<std::string>&)
{
    if (QueryVolumes() == 0) return Fail("The device did not answer.");
    for (const VolumeEntry* e = volumeList.head; e != nullptr; e = e->next) {
        std::printf("%s\n", PrintableText(e->name).c_str());
    }
    return kSuccess;
}

int Domain(const std::vector<std::string>&)
{
    selectionContext.domain[0] = '\0';
    if (QueryDomain() == 0) return Fail("The device did not answer.");
    std::printf("%s\n", PrintableText(selectionContext.domain).c_str());
    return kSuccess;
}

int Ssl(const std::vector<std::string>&)
{
    selectionContext.ssl[0] = '\0';
    if (QuerySsl() == 0) return Fail("The device did not answer.");
    std::printf("%s\n", PrintableText(selectionContext.ssl).c_str());
    return kSuccess;
}

int Login(const std::vector<std::string>& arguments)
{
    const std::string user =
        arguments.size() > 1 ? arguments[1] : std::string(DefaultAdminCredentials().userName);
    if (user.size() >= kCredentialSize) return Usage("a user name has at most 16 characters");
    char password[kCredentialSize] = {};
    const std::string prompt = "Password for " + user + ": ";
    if (!ReadPassword(prompt.c_str(), password, sizeof password)) password[0] = '\0';
    CopyTextField(selectionContext.userName, user.c_str());
    CopyTextField(selectionContext.password, password);
    std::memset(password, 0, sizeof password);
    const bool accepted = VerifyAdminPassword() != 0;
    ForgetPassword();
    if (!accepted) return Fail("Wrong administrator password input!");
    std::printf("Login accepted.\n");
    return kSuccess;
}

int SetIp(const std::vector<std::string>& arguments)
{
    if (!LogInAsAdministrator()) return Fail("Wrong administrator password input!");
    CopyTextField(selectionContext.newAddress, arguments[1].c_str());
    CopyTextField(selectionContext.netmask, arguments[2].c_str());
    CopyTextField(selectionContext.gateway, arguments.size() > 3 ? arguments[3].c_str() : "");
    if (SetStaticAddress() == 0) return Fail("Not a valid IP address!");
    std::printf("The device now has the address %s.\n", selectionContext.deviceAddress);
    return kSuccess;
}

int Dhcp(const std::vector<std::string>&)
{
    if (!LogInAsAdministrator()) return Fail("Wrong administrator password input!");
    if (EnableDhcpClient() == 0) return Fail("Set to dhcp client fail.");
    std::printf("DHCP client enabled.\nThe device now has the address %s.\n",
                selectionContext.deviceAddress);
    return kSuccess;
}

const Command kCommands[] = {
    {"discover", 0, 1, Discover}, {"volumes", 1, 1, Volumes},   {"domain", 1, 1, Domain},
    {"ssl", 1, 1, Ssl},           {"login", 1, 2, Login},       {"set-ip", 3, 4, SetIp},
    {"dhcp", 1, 1, Dhcp},
};

const Command* FindCommand(const std::string& name)
{
    for (const Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

// Checks what can be checked before the network is touched.
int CheckArguments(const Command& command, const std::vector<std::string>& arguments)
{
    const int count = static_cast<int>(arguments.size());
    if (count < command.minArguments || count > command.maxArguments) {
        return Usage(std::string("wrong number of arguments for ") + command.name);
    }
    if (std::strcmp(command.name, "discover") == 0) return kSuccess;
    const size_t addresses = std::strcmp(command.name, "set-ip") == 0 ? arguments.size() : 1;
    for (size_t i = 0; i < addresses; ++i) {
        if (!IsDottedAddress(arguments[i].c_str())) {
            return Usage("not a dotted IPv4 address: " + arguments[i]);
        }
    }
    return kSuccess;
}

} // namespace

int RunCli(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    static StderrTrace stderrTrace;
    static QuietTrace quietTrace;
    protocolServices.console = &quietTrace;
    if (!words.empty() && words[0] == "--trace") {
        protocolServices.console = &stderrTrace;
        words.erase(words.begin());
    }
    if (words.empty()) return Usage("no command given");
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::fputs(kHelp, stdout);
        std::fputs(kDrivesHelp, stdout);
        std::fputs(kHelpEnd, stdout);
        return kSuccess;
    }
    if (words[0] == "drives") return RunDriveCommand({words.begin() + 1, words.end()});
    const Command* command = FindCommand(words[0]);
    if (command == nullptr) return Usage("unknown command: " + words[0]);
    const std::vector<std::string> arguments(words.begin() + 1, words.end());
    const int checked = CheckArguments(*command, arguments);
    if (checked != kSuccess) return checked;

    OpenEndpoints();
    // Every command but discover acts on one device, found by a discovery first.
    const bool needsDevice = std::strcmp(command->name, "discover") != 0;
    const int status = needsDevice && !DiscoverAndSelect(arguments[0].c_str())
                           ? Fail("No device answered at " + arguments[0] + ".")
                           : command->run(arguments);
    FreeDeviceList();
    FreeVolumeList();
    CloseEndpoints();
    return status;
}
