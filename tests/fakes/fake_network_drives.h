#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/network_drives.h"

// Drive letters as a test lays them out: kinds, connections, and whether a
// connection can be read. Every call is recorded.
class FakeNetworkDrives final : public NetworkDrives {
public:
    struct Letter {
        int kind = kDriveNoRootDirectory;
        std::string remotePath; // "\\host\share", empty for none
        bool readable = true;
        bool answered = true; // false: the service keeping it does not answer now
    };

    // One connection attempt as the service was given it.
    struct Attempt {
        char letter;
        std::string remotePath;
        bool userGiven; // false: none given, the system's own
        std::string userName;
        bool passwordGiven; // false: none given, the user's default
        std::string password;
        int flags;
    };

    std::map<char, Letter> letters;
    std::vector<std::string> calls;
    std::vector<Attempt> attempts;
    std::string userName = "tester";
    // Whether a server takes an attempt; every one by default.
    std::function<bool(const Attempt&)> accepts;
    // How a refused attempt fails; one fixed refusal by default.
    std::function<DriveResult(const Attempt&)> refusal;

    void Map(char letter, const std::string& remotePath) { letters[letter] = {kDriveRemote, remotePath, true}; }

    int GetConnection(char letter, char* remotePath, size_t size) override;
    DriveResult ConnectionKnown(char letter) override;
    DriveResult Connect(char letter, const char* remotePath, const ShareCredentials& credentials, int flags) override;
    DriveResult Disconnect(char letter, bool forget, bool force) override;
    int DriveType(char letter) override;
    int CurrentUserName(char* name, size_t size) override;
    void SetCredentialPrompt(CredentialPrompt) override {}
    int LetterFolder(char letter, char* folder, size_t size) override;
};
