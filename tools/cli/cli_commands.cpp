#include "tools/cli/cli_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lan/address_checks.h"
#include "lan/address_holder.h"
#include "lan/admin_credentials.h"
#include "lan/admin_login.h"
#include "platform/secret_memory.h"
#include "platform/translations.h"
#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/discovery.h"
#include "protocol/endpoint_faults.h"
#include "tools/cli/admin_password_commands.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/command_help.h"
#include "tools/cli/device_output.h"
#include "tools/cli/drive_commands.h"
#include "tools/cli/open_command.h"
#include "tools/cli/password_input.h"
#include "tools/cli/utf8_text.h"

namespace {

const char* const kVersionLine = "lumora-cli " LUMORA_VERSION "\n";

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

// Discovers until the device at `ip` has answered, or the whole second
// when every device must be known, then selects it as a click on its row
// would.
bool DiscoverAndSelect(ProtocolSession& session, const char* ip, bool wholeDiscovery)
{
    if (wholeDiscovery) {
        DiscoverDevices(session, 3, 3);
    } else {
        DiscoverDevice(session, 3, 3, ip);
    }
    if (!DeviceListContains(session.deviceList, ip)) return false;
    CopyTextField(session.selectionContext.deviceAddress, ip);
    CopyTextField(session.selectionContext.shareHost, ip);
    return true;
}

constexpr const char* kPasswordTooLongText =
    CatalogText("An administrator password has at most 16 bytes; it was not sent.");

// A password from standard input or a prompt: kSuccess, or the failure, said
// (the field is then empty). Nothing read is an empty password.
int AskPassword(PasswordInput& passwords, const std::string& prompt, char (&password)[kCredentialSize])
{
    const PasswordRead read = passwords.Read(prompt.c_str(), password, sizeof password);
    if (read == PasswordRead::kRead || read == PasswordRead::kMissing) return kSuccess;
    WipeSecret(password);
    return read == PasswordRead::kTooLong ? Fail(kPasswordTooLongText) : kFailure;
}

// A login's end as the command's status; a failure is said.
int LoginStatus(LoginOutcome outcome)
{
    switch (outcome) {
    case LoginOutcome::Accepted: return kSuccess;
    case LoginOutcome::Refused: return Fail(kWrongAdminPasswordText, kRefused);
    case LoginOutcome::Unanswered:
    case LoginOutcome::Cancelled: break;
    }
    return Fail(kNoAnswerText, kNoAnswer);
}

// As Apply does: the default credentials first; only when the device
// refuses them, the password the user gives for the default administrator.
// A device that did not answer is not asked again, nor the user: in a
// script the prompt would take a line meant for something else.
// kSuccess when the device accepted; otherwise the failure, said.
int LogInAsDefaultAdministrator(ProtocolSession& session, const CliServices& services)
{
    SelectionContext& selectionContext = session.selectionContext;
    AdminCredentials defaults{};
    const char* refusal = nullptr;
    if (DefaultAdminCredentials(services.settings, services.secrets, defaults, &refusal) == 0) {
        return Fail(refusal);
    }
    CopyTextField(selectionContext.userName, defaults.userName);
    CopyTextField(selectionContext.password, defaults.password);
    WipeSecret(defaults.password);
    LoginOutcome outcome = TryAdminLogin(session);
    int asked = kSuccess;
    if (outcome == LoginOutcome::Refused) {
        char password[kCredentialSize] = {};
        // A password too long is not cut and tried: the defaults go once more.
        asked = AskPassword(services.passwords,
                            TranslateFilled("Administrator password for {1}: ", {PrintableText(defaults.userName)}),
                            password);
        if (asked == kSuccess) CopyTextField(selectionContext.password, password);
        WipeSecret(password);
        outcome = TryAdminLogin(session);
    }
    // Only the login needs the password; the orders that follow do not.
    WipeSecret(selectionContext.password);
    if (asked != kSuccess) return asked;
    return LoginStatus(outcome);
}

// A dotted address given on the command line, as the address fields hold one.
TypedAddress TypedFromText(const std::string& text)
{
    TypedAddress typed{{0, 0, 0, 0}, false};
    uint32_t address = 0;
    ParseIpv4Text(text.c_str(), &address);
    uint8_t bytes[4];
    AddressBytes(address, bytes);
    for (int i = 0; i < 4; ++i) typed.parts[i] = bytes[i];
    return typed;
}

// The address checks of Apply on NEW NETMASK [GATEWAY]; a gateway left out
// is a blank field.
int CheckNewConfiguration(const std::vector<std::string>& arguments, StaticConfiguration& configuration)
{
    const TypedAddress blank{{0, 0, 0, 0}, true};
    CheckFailure failure{};
    if (CheckStaticConfiguration(TypedFromText(arguments[1]), TypedFromText(arguments[2]),
                                 arguments.size() > 3 ? TypedFromText(arguments[3]) : blank, configuration,
                                 failure) == 0) {
        return Fail(failure.message);
    }
    return kSuccess;
}

// A command line after the command's name: its arguments, and the options
// taken out of them.
struct Invocation {
    std::vector<std::string> arguments;
    bool json = false;
    bool help = false;
    bool inTurn = false;                 // discover: one endpoint after another
    bool print = false;                  // open: the address instead of a browser
    bool force = false;                  // set-ip: even to an address another device holds
    StaticConfiguration configuration{}; // set-ip's, once its checks passed
    std::string loginUser;               // login's: USER, or the default administrator
};

struct Command {
    const char* name;
    int minArguments;
    int maxArguments;
    bool takesJson;
    int (*run)(ProtocolSession& session, const CliServices& services, const Invocation& invocation);
};

int Discover(ProtocolSession& session, const CliServices&, const Invocation& invocation)
{
    if (invocation.inTurn) {
        DiscoverDevicesInTurn(session, 3, 3);
    } else {
        DiscoverDevices(session, 3, 3);
    }
    // Nothing could listen: an empty table would only look like no device.
    if (ListeningEndpointCount(session) == 0) return kFailure;
    WarnAddressConflicts(stderr, session);
    if (invocation.json) {
        PrintDeviceJson(stdout, session);
    } else {
        PrintDeviceTable(stdout, session, UserCatalog());
    }
    return kSuccess;
}

int Volumes(ProtocolSession& session, const CliServices&, const Invocation& invocation)
{
    if (QueryVolumes(session) == 0) return Fail(kNoAnswerText, kNoAnswer);
    PrintVolumes(stdout, session, invocation.json);
    return kSuccess;
}

int Domain(ProtocolSession& session, const CliServices&, const Invocation& invocation)
{
    SelectionContext& selectionContext = session.selectionContext;
    selectionContext.domain[0] = '\0';
    if (QueryDomain(session) == 0) return Fail(kNoAnswerText, kNoAnswer);
    PrintAnswer(stdout, session, "domain", selectionContext.domain, invocation.json);
    return kSuccess;
}

int Ssl(ProtocolSession& session, const CliServices&, const Invocation& invocation)
{
    SelectionContext& selectionContext = session.selectionContext;
    selectionContext.ssl[0] = '\0';
    if (QuerySsl(session) == 0) return Fail(kNoAnswerText, kNoAnswer);
    PrintAnswer(stdout, session, "ssl", selectionContext.ssl, invocation.json);
    return kSuccess;
}

int Login(ProtocolSession& session, const CliServices& services, const Invocation& invocation)
{
    SelectionContext& selectionContext = session.selectionContext;
    const std::string& user = invocation.loginUser;
    char password[kCredentialSize] = {};
    const int asked =
        AskPassword(services.passwords, TranslateFilled("Password for {1}: ", {PrintableText(user.c_str())}), password);
    if (asked != kSuccess) return asked;
    CopyTextField(selectionContext.userName, user.c_str());
    CopyTextField(selectionContext.password, password);
    WipeSecret(password);
    const LoginOutcome outcome = TryAdminLogin(session);
    WipeSecret(selectionContext.password);
    const int status = LoginStatus(outcome);
    if (status == kSuccess) std::printf("%s\n", Translate("Login accepted."));
    return status;
}

int SetIp(ProtocolSession& session, const CliServices& services, const Invocation& invocation)
{
    SelectionContext& selectionContext = session.selectionContext;
    const StaticConfiguration& configuration = invocation.configuration;
    // As Apply asks first; the discovery before heard every device.
    const DeviceRecord* holder =
        OtherHolderOf(session.deviceList, configuration.ipText, selectionContext.deviceAddress);
    if (holder != nullptr && !invocation.force) {
        return Fail(AddressHeldRefusal(*holder, PrintableText(holder->name)));
    }
    const int login = LogInAsDefaultAdministrator(session, services);
    if (login != kSuccess) return login;
    CopyTextField(selectionContext.newAddress, configuration.ipText);
    CopyTextField(selectionContext.netmask, configuration.netmaskText);
    CopyTextField(selectionContext.gateway, configuration.gatewayText);
    if (SetStaticAddress(session) == 0) return Fail(CatalogText("Not a valid IP address!"));
    std::printf("%s\n",
                TranslateFilled("The device now has the address {1}.", {selectionContext.deviceAddress}).c_str());
    return kSuccess;
}

int Dhcp(ProtocolSession& session, const CliServices& services, const Invocation&)
{
    const int login = LogInAsDefaultAdministrator(session, services);
    if (login != kSuccess) return login;
    if (EnableDhcpClient(session) == 0) return Fail(CatalogText("Set to dhcp client fail."));
    std::printf(
        "%s\n%s\n", Translate("DHCP client enabled."),
        TranslateFilled("The device now has the address {1}.", {session.selectionContext.deviceAddress}).c_str());
    return kSuccess;
}

int Open(ProtocolSession& session, const CliServices& services, const Invocation& invocation)
{
    return OpenWebInterfaceCommand(session, invocation.print, services.connections, services.launcher);
}

const Command kCommands[] = {
    {"discover", 0, 0, true, Discover}, {"volumes", 1, 1, true, Volumes}, {"domain", 1, 1, true, Domain},
    {"ssl", 1, 1, true, Ssl},           {"login", 1, 2, false, Login},    {"set-ip", 3, 4, false, SetIp},
    {"dhcp", 1, 1, false, Dhcp},        {"open", 1, 1, false, Open},
};

const Command* FindCommand(const std::string& name)
{
    for (const Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

bool IsHelpOption(const std::string& word)
{
    return word == "--help" || word == "-h";
}

// Takes the options out of the words after the command's name.
int ReadInvocation(const Command& command, const std::vector<std::string>& words, Invocation& invocation)
{
    for (const std::string& word : words) {
        if (IsHelpOption(word)) {
            invocation.help = true;
        } else if (word == "--json" && command.takesJson) {
            invocation.json = true;
        } else if (word == "--in-turn" && command.run == Discover) {
            invocation.inTurn = true;
        } else if (word == "--print" && command.run == Open) {
            invocation.print = true;
        } else if (word == "--force" && command.run == SetIp) {
            invocation.force = true;
        } else if (word.compare(0, 2, "--") == 0) {
            return Usage(TranslateFilled("{1} has no option {2}", {command.name, word}));
        } else {
            invocation.arguments.push_back(word);
        }
    }
    return kSuccess;
}

// Checks what can be checked before the network is touched.
int CheckArguments(const Command& command, const Invocation& invocation)
{
    const std::vector<std::string>& arguments = invocation.arguments;
    const int count = static_cast<int>(arguments.size());
    if (count < command.minArguments || count > command.maxArguments) {
        return Usage(TranslateFilled("wrong number of arguments for {1}", {command.name}));
    }
    // Every address set-ip is given goes to the device; the others name it.
    const size_t addresses = std::strcmp(command.name, "set-ip") == 0 ? arguments.size() : arguments.empty() ? 0 : 1;
    for (size_t i = 0; i < addresses; ++i) {
        if (!IsDottedAddress(arguments[i].c_str())) {
            return Usage(TranslateFilled("not a dotted IPv4 address: {1}", {arguments[i]}));
        }
    }
    if (std::strcmp(command.name, "login") == 0 && count > 1 && arguments[1].size() >= kCredentialSize) {
        return Usage(Translate("a user name has at most 16 bytes"));
    }
    return kSuccess;
}

// login's user: the one given, or the default administrator's name from the
// settings alone (the keyring's password is not wanted here).
int ChooseLoginUser(SettingsStore& settings, Invocation& invocation)
{
    if (invocation.arguments.size() > 1) {
        invocation.loginUser = invocation.arguments[1];
        return kSuccess;
    }
    char userName[kCredentialSize] = {};
    const char* refusal = nullptr;
    if (DefaultAdminUserName(settings, userName, &refusal) == 0) return Fail(refusal);
    invocation.loginUser = userName;
    return kSuccess;
}

// A line on standard error for each endpoint that cannot listen.
void TellEndpointFaults(const ProtocolSession& session)
{
    if (session.endpointTable.endpointCount == 0) {
        std::fprintf(stderr, "lumora-cli: %s\n", Translate(kNoEndpointText));
        return;
    }
    for (int i = 0; i < session.endpointTable.endpointCount; ++i) {
        char line[256];
        if (FormatEndpointFault(session, i, line, sizeof line)) {
            std::fprintf(stderr, "lumora-cli: %s\n", TranslateFilled("cannot listen on {1}", {line}).c_str());
        }
    }
}

// Every command but discover acts on one device, found by a discovery first.
int RunOnNetwork(ProtocolSession& session, const CliServices& services, const Command& command,
                 const Invocation& invocation)
{
    OpenEndpoints(session);
    TellEndpointFaults(session);
    const bool needsDevice = std::strcmp(command.name, "discover") != 0;
    const std::string ip = needsDevice ? invocation.arguments[0] : std::string();
    // set-ip checks the new address against every device, so it hears them all.
    const bool wholeDiscovery = command.run == SetIp && !invocation.force;
    const int status = needsDevice && !DiscoverAndSelect(session, ip.c_str(), wholeDiscovery)
                           ? Fail(TranslateFilled("No device answered at {1}.", {ip}), kNoAnswer)
                           : command.run(session, services, invocation);
    FreeDeviceList(session.deviceList);
    FreeVolumeList(session.volumeList);
    CloseEndpoints(session);
    return status;
}

int RunCommandLine(ProtocolSession& session, const CliServices& services, int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    static StderrTrace stderrTrace;
    static QuietTrace quietTrace;
    session.protocolServices.console = &quietTrace;
    if (!words.empty() && words[0] == "--trace") {
        session.protocolServices.console = &stderrTrace;
        words.erase(words.begin());
    }
    if (words.empty()) return Usage(Translate("no command given"));
    if (words[0] == "--version" || words[0] == "-V") {
        std::fputs(kVersionLine, stdout);
        return kSuccess;
    }
    if (IsHelpOption(words[0]) || words[0] == "help") {
        PrintHelp(stdout);
        return kSuccess;
    }
    if (words[0] == "drives") return RunDriveCommand({words.begin() + 1, words.end()}, services);
    if (words[0] == "admin-password") return RunAdminPasswordCommand({words.begin() + 1, words.end()}, services);
    const Command* command = FindCommand(words[0]);
    if (command == nullptr) return Usage(TranslateFilled("unknown command: {1}", {words[0]}));

    Invocation invocation;
    const int read = ReadInvocation(*command, {words.begin() + 1, words.end()}, invocation);
    if (read != kSuccess) return read;
    if (invocation.help) {
        PrintCommandHelp(stdout, command->name);
        return kSuccess;
    }
    const int checked = CheckArguments(*command, invocation);
    if (checked != kSuccess) return checked;
    // The address checks of Apply come before anything is sent.
    if (command->run == SetIp && CheckNewConfiguration(invocation.arguments, invocation.configuration) != kSuccess) {
        return kFailure;
    }
    if (command->run == Login && ChooseLoginUser(services.settings, invocation) != kSuccess) return kFailure;
    return RunOnNetwork(session, services, *command, invocation);
}

// What the command wrote must have reached its standard output: a full
// disk, a closed pipe or a broken terminal is a failure, as GNU tools have it.
int CheckedOutput(int status)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::ferror(stdout) == 0) return status;
    return WriteFailed(status, !flushed && errno != 0 ? std::strerror(errno) : nullptr);
}

} // namespace

int RunCli(ProtocolSession& session, const CliServices& services, int argc, char** argv)
{
    return CheckedOutput(RunCommandLine(session, services, argc, argv));
}
