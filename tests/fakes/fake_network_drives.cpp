#include "tests/fakes/fake_network_drives.h"

#include <cstdio>

int FakeNetworkDrives::GetConnection(char letter, char* remotePath, size_t size)
{
    calls.push_back(std::string("get-connection ") + letter);
    const auto found = letters.find(letter);
    if (found == letters.end() || found->second.remotePath.empty() || !found->second.readable) return 0;
    if (found->second.remotePath.size() >= size) return 0;
    std::snprintf(remotePath, size, "%s", found->second.remotePath.c_str());
    return 1;
}

DriveResult FakeNetworkDrives::Connect(char letter, const char* remotePath, const ShareCredentials&, int)
{
    calls.push_back(std::string("connect ") + letter + " " + remotePath);
    if (letters.count(letter) != 0 && !letters[letter].remotePath.empty()) {
        return DriveFailure("The drive letter is already in use.");
    }
    Map(letter, remotePath);
    return DriveSuccess();
}

DriveResult FakeNetworkDrives::Disconnect(char letter, bool, bool)
{
    calls.push_back(std::string("disconnect ") + letter);
    const auto found = letters.find(letter);
    if (found == letters.end() || found->second.remotePath.empty()) {
        return DriveFailure("This drive letter has no network connection.");
    }
    letters.erase(found);
    return DriveSuccess();
}

int FakeNetworkDrives::DriveType(char letter)
{
    calls.push_back(std::string("drive-type ") + letter);
    const auto found = letters.find(letter);
    return found == letters.end() ? kDriveNoRootDirectory : found->second.kind;
}

int FakeNetworkDrives::CurrentUserName(char* name, size_t size)
{
    std::snprintf(name, size, "%s", userName.c_str());
    return 1;
}
