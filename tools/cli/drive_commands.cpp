#include "tools/cli/drive_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/linux/linux_network_drives.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/password_input.h"

const char* const kDrivesHelp =
    "  drives                List the drive letters that carry network shares.\n"
    "  drives connect LETTER \\\\HOST\\SHARE [--user [DOMAIN\\]USER] [--session]\n"
    "                        Connect a share to a letter, remembered for later\n"
    "                        logons unless --session. With --user the password\n"
    "                        is read from standard input, or asked for without\n"
    "                        echo; without it the share is used as a guest.\n"
    "  drives disconnect LETTER [--force]\n"
    "                        Drop a letter's connection (--force: even with\n"
    "                        files open) and forget it for later logons.\n"
    "  drives restore        Connect the remembered letters again, as at a new\n"
    "                        logon (an autostart entry runs this).\n";

namespace {

constexpr int kRestoreAttempts = 5;
constexpr int kRestorePauseMilliseconds = 3000;

int Report(const DriveResult& result, const char* success)
{
    if (!result.succeeded) return Fail(result.reason);
    std::printf("%s\n", success);
    return kSuccess;
}

bool ParseLetter(const std::string& text, char& letter)
{
    const bool plain = text.size() == 1 || (text.size() == 2 && text[1] == ':');
    if (!plain || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return true;
}

int List(NetworkDrives& drives)
{
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        char remote[512] = {};
        if (drives.GetConnection(letter, remote, sizeof remote)) {
            std::printf("%c:  %s\n", letter, remote);
        } else if (drives.DriveType(letter) == kDriveRemote) {
            std::printf("%c:  (remembered, not connected now)\n", letter);
        }
    }
    return kSuccess;
}

int Connect(NetworkDrives& drives, const std::vector<std::string>& arguments)
{
    char letter = 0;
    if (arguments.size() < 3 || !ParseLetter(arguments[1], letter)) {
        return Usage("drives connect takes a letter and \\\\host\\share");
    }
    std::string user;
    bool session = false;
    for (size_t i = 3; i < arguments.size(); ++i) {
        if (arguments[i] == "--user" && i + 1 < arguments.size()) {
            user = arguments[++i];
        } else if (arguments[i] == "--session") {
            session = true;
        } else {
            return Usage("unknown option " + arguments[i]);
        }
    }
    char password[17] = {};
    if (!user.empty()) {
        const std::string prompt = "Password for " + user + ": ";
        if (!ReadPassword(prompt.c_str(), password, sizeof password)) password[0] = '\0';
    }
    const DriveResult result = drives.Connect(letter, arguments[2].c_str(), {user.c_str(), password},
                                              session ? 0 : kConnectRemember);
    std::memset(password, 0, sizeof password);
    return Report(result, "Successfully mapped drive.");
}

int Disconnect(NetworkDrives& drives, const std::vector<std::string>& arguments)
{
    char letter = 0;
    if (arguments.size() < 2 || arguments.size() > 3 || !ParseLetter(arguments[1], letter)) {
        return Usage("drives disconnect takes a letter");
    }
    const bool force = arguments.size() == 3 && arguments[2] == "--force";
    if (arguments.size() == 3 && !force) return Usage("unknown option " + arguments[2]);
    return Report(drives.Disconnect(letter, true, force), "Successfully unmapped drive.");
}

int Restore(LinuxNetworkDrives& drives)
{
    const int failed = drives.RestoreRemembered(kRestoreAttempts, kRestorePauseMilliseconds);
    if (failed > 0) {
        std::fprintf(stderr, "%d remembered drive letter(s) could not be connected.\n", failed);
        return kFailure;
    }
    return kSuccess;
}

} // namespace

int RunDriveCommand(const std::vector<std::string>& arguments)
{
    LinuxNetworkDrives& drives = SystemLinuxNetworkDrives();
    if (arguments.empty()) return List(drives);
    const std::string& verb = arguments[0];
    if (verb == "connect") return Connect(drives, arguments);
    if (verb == "disconnect") return Disconnect(drives, arguments);
    if (verb == "restore" && arguments.size() == 1) return Restore(drives);
    return Usage("unknown drives command: " + verb);
}
