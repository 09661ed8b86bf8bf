#include "tests/fakes/fake_network_drives.h"

#include <cstdio>

int FakeNetworkDrives::GetConnection(char letter, char* remotePath, size_t size)
{
    calls.push_back(std::string("get-connection ") + letter);
    const auto found = letters.find(letter);
    if (found == letters.end() || found->second.remotePath.empty() || !found->second.readable ||
        !found->second.answered) {
        return 0;
    }
    // The text needs room for its terminator: a 12-character path fits a size of 13, while a size
    // of 12 gives 0 and leaves the buffer untouched, never a cut path.
    if (found->second.remotePath.size() >= size) return 0;
    std::snprintf(remotePath, size, "%s", found->second.remotePath.c_str());
    return 1;
}

DriveResult FakeNetworkDrives::ConnectionKnown(char letter)
{
    // Failure means only that the service is silent about this letter, so a letter with no entry
    // succeeds.
    const auto found = letters.find(letter);
    if (found != letters.end() && !found->second.answered) return DriveFailure("The service does not answer.");
    return DriveSuccess();
}

DriveResult FakeNetworkDrives::Connect(char letter, const char* remotePath, const ShareCredentials& credentials,
                                       int flags)
{
    calls.push_back(std::string("connect ") + letter + " " + remotePath);
    attempts.push_back({letter, remotePath, credentials.userName != nullptr,
                        credentials.userName != nullptr ? credentials.userName : "", credentials.password != nullptr,
                        credentials.password != nullptr ? credentials.password : "", flags});
    // A letter remembered but not connected now is still taken.
    if (letters.count(letter) != 0 && !letters[letter].remotePath.empty()) {
        return DriveFailure("The drive letter is already in use.");
    }
    if (accepts && !accepts(attempts.back())) {
        return refusal ? refusal(attempts.back()) : DriveFailure("The server refused the credentials.");
    }
    Map(letter, remotePath);
    return DriveSuccess();
}

DriveResult FakeNetworkDrives::Disconnect(char letter, bool forget, bool force)
{
    calls.push_back(std::string("disconnect ") + letter + (forget ? " forget" : "") + (force ? " force" : ""));
    const auto found = letters.find(letter);
    if (found == letters.end() || found->second.remotePath.empty()) {
        return DriveFailure("This drive letter has no network connection.");
    }
    // The whole entry goes, so DriveType then reports kDriveNoRootDirectory; forget and force
    // change only the recorded line.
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

int FakeNetworkDrives::LetterFolder(char letter, char* folder, size_t size)
{
    const auto found = letters.find(letter);
    if (found == letters.end() || found->second.remotePath.empty()) return 0;
    std::snprintf(folder, size, "~/Network Drives/%c", letter);
    return 1;
}
