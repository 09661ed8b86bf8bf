#include "platform/linux/linux_network_drives.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/linux/user_folders.h"
#include "platform/translations.h"

namespace {

constexpr int kCredentialSize = 17;

bool ValidLetter(char letter)
{
    return letter >= 'A' && letter <= 'Z';
}

// The request a connection makes: user and domain from "DOMAIN\user"; no
// password given counts as an empty one, since Linux keeps no default
// password of the user's logon.
MountRequest RequestFor(const SharePath& path, const ShareCredentials& credentials, int flags)
{
    MountRequest request;
    request.path = path;
    SplitUserName(credentials.userName != nullptr ? credentials.userName : "", request.domain, request.user);
    request.password = credentials.password != nullptr ? credentials.password : "";
    request.remember = (flags & kConnectRemember) != 0;
    request.interactive = (flags & kConnectInteractive) != 0;
    return request;
}

DriveResult InUse(const PathHolder& holder)
{
    char reason[kDriveReasonSize];
    std::snprintf(reason, sizeof reason,
                  "The drive is in use by %s (process %d). Close its files there, or force the "
                  "disconnection.",
                  holder.program.c_str(), holder.pid);
    return DriveFailure(reason);
}

DriveResult NothingDisconnected(const std::string& reason)
{
    // Translators: {1} is why, a whole sentence.
    return DriveFailure(TranslateFilled("Nothing was disconnected. {1}", {reason}).c_str());
}

void Wipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

LinuxNetworkDrives::LinuxNetworkDrives(DriveLetterTable table, LetterLinks links, AutostartEntry autostart,
                                       MountBackend& mounts, ShareCheck& check, PathHolders& holders)
    : table_(std::move(table)),
      links_(std::move(links)),
      autostart_(std::move(autostart)),
      mounts_(mounts),
      check_(check),
      holders_(holders)
{
    table_.TieSessionTo([&mounts] { return mounts.SessionId(); });
}

int LinuxNetworkDrives::GetConnection(char letter, char* remotePath, size_t size)
{
    LetterEntry entry{};
    if (!ValidLetter(letter) || !table_.Find(letter, entry)) return 0;
    // A remembered letter whose share is not mounted is not available now.
    std::string localPath;
    if (mounts_.FindMount(entry.path, localPath) != MountBackend::kMounted) return 0;
    const std::string text = RemotePathText(entry.path);
    if (text.size() >= size) return 0;
    std::memcpy(remotePath, text.c_str(), text.size() + 1);
    return 1;
}

DriveResult LinuxNetworkDrives::Connect(char letter, const char* remotePath, const ShareCredentials& credentials,
                                        int flags)
{
    if (!ValidLetter(letter)) return DriveFailure(CatalogText("There is no such drive letter."));
    SharePath path;
    std::string reason;
    if (!ParseRemotePath(remotePath, path, reason)) return DriveFailure(reason.c_str());
    LetterEntry existing{};
    if (table_.Find(letter, existing)) return DriveFailure(CatalogText("The drive letter is already in use."));

    MountRequest request = RequestFor(path, credentials, flags);
    DriveResult result = MountAndLink(letter, request, true);
    if (!result.succeeded && request.interactive && prompt_ != nullptr) {
        char user[kCredentialSize] = {};
        char password[kCredentialSize] = {};
        if (prompt_(remotePath, user, password) != 0) {
            request = RequestFor(path, {user, password}, flags);
            result = MountAndLink(letter, request, true);
        }
        std::memset(password, 0, sizeof password);
    }
    Wipe(request.password);
    if (!result.succeeded) return result;

    const std::string userName = request.domain.empty() ? request.user : request.domain + "\\" + request.user;
    if (!table_.Add({letter, path, userName, request.remember}, reason)) {
        links_.Unlink(letter);
        if (!ShareUsedByOtherLetter(letter, path)) mounts_.Unmount(path, false);
        return DriveFailure(reason.c_str());
    }
    UpdateAutostart();
    return DriveSuccess();
}

DriveResult LinuxNetworkDrives::MountAndLink(char letter, const MountRequest& request, bool checkFirst)
{
    if (checkFirst) {
        const DriveResult checked = check_.Check(request);
        if (!checked.succeeded) return checked;
    }
    if (!mounts_.Answers()) return mounts_.NoAnswer();
    std::string localPath;
    const DriveResult result = mounts_.Mount(request, localPath);
    if (!result.succeeded) return result;
    std::string reason;
    if (!links_.Link(letter, localPath, reason)) {
        // Leave no mount behind that no letter leads to.
        if (!ShareUsedByOtherLetter(letter, request.path)) mounts_.Unmount(request.path, false);
        return DriveFailure(reason.c_str());
    }
    return DriveSuccess();
}

DriveResult LinuxNetworkDrives::Disconnect(char letter, bool forget, bool force)
{
    LetterEntry entry{};
    if (!ValidLetter(letter) || !table_.Find(letter, entry)) {
        return DriveFailure(CatalogText("This drive letter has no network connection."));
    }
    std::string localPath;
    const MountBackend::Lookup mounted = mounts_.FindMount(entry.path, localPath);
    // Unknown is not unmounted: forgetting the letter now could strand its mount.
    if (mounted == MountBackend::kNoAnswer) return mounts_.NoAnswer();
    // Another letter on the same share keeps the mount.
    const bool unmount = mounted == MountBackend::kMounted && !ShareUsedByOtherLetter(letter, entry.path);
    if (unmount && !mounts_.Answers()) return mounts_.NoAnswer();
    // GVfs drops a share with idle files open on it without a word.
    PathHolder holder;
    if (unmount && !force && holders_.FindHolder(localPath, holder)) return InUse(holder);

    // The new records are written before the share goes and put in place
    // after it has gone, so that a letter they cannot forget keeps its share
    // and the next logon restores only what is shown now.
    DriveLetterTable::StagedRecords staged;
    std::string reason;
    if (!table_.StageRemoval(letter, forget, staged, reason)) return NothingDisconnected(reason);
    if (unmount) {
        const DriveResult unmounted = mounts_.Unmount(entry.path, force);
        if (!unmounted.succeeded) {
            table_.DropRemoval(staged);
            return unmounted;
        }
    }
    if (!table_.CommitRemoval(staged, reason)) {
        return unmount ? ReconnectRecorded(entry, reason) : NothingDisconnected(reason);
    }
    links_.Unlink(letter);
    UpdateAutostart();
    return DriveSuccess();
}

// The share has gone but the records still hold its letter: mounted again,
// the letter is as it was; otherwise it is what a remembered letter is
// between logons, with no link to a share that is not there.
DriveResult LinuxNetworkDrives::ReconnectRecorded(const LetterEntry& entry, const std::string& reason)
{
    const MountRequest request =
        RequestFor(entry.path, {entry.userName.c_str(), nullptr}, entry.remembered ? kConnectRemember : 0);
    if (MountAndLink(entry.letter, request, false).succeeded) {
        return DriveFailure(
            // Translators: {1} is why, a whole sentence.
            TranslateFilled("The letter could not be taken off the records, so its share was connected again. {1}",
                            {reason})
                .c_str());
    }
    links_.Unlink(entry.letter);
    // Translators: {1} is why, a whole sentence.
    return DriveFailure(TranslateFilled("The share was disconnected and could not be connected again, but its letter "
                                        "is still recorded. {1}",
                                        {reason})
                            .c_str());
}

DriveResult LinuxNetworkDrives::ConnectionKnown(char letter)
{
    LetterEntry entry{};
    std::string localPath;
    if (ValidLetter(letter) && table_.Find(letter, entry) &&
        mounts_.FindMount(entry.path, localPath) == MountBackend::kNoAnswer) {
        return mounts_.NoAnswer();
    }
    return DriveSuccess();
}

bool LinuxNetworkDrives::ShareUsedByOtherLetter(char letter, const SharePath& path)
{
    for (const LetterEntry& e : table_.All()) {
        if (e.letter != letter && SameShare(e.path, path)) return true;
    }
    return false;
}

// On Linux no letter is a local disk: a letter with a connection is a
// network drive, any other has no root directory.
int LinuxNetworkDrives::DriveType(char letter)
{
    LetterEntry entry{};
    return ValidLetter(letter) && table_.Find(letter, entry) ? kDriveRemote : kDriveNoRootDirectory;
}

int LinuxNetworkDrives::LetterFolder(char letter, char* folder, size_t size)
{
    LetterEntry entry{};
    if (size == 0 || !ValidLetter(letter) || !table_.Find(letter, entry)) return 0;
    std::string path = links_.PathOf(letter);
    const std::string home = HomeFolder();
    if (home.size() > 1 && path.compare(0, home.size() + 1, home + "/") == 0) path = "~" + path.substr(home.size());
    const int n = std::snprintf(folder, size, "%s", path.c_str());
    return n > 0 && static_cast<size_t>(n) < size ? 1 : 0;
}

int LinuxNetworkDrives::CurrentUserName(char* name, size_t size)
{
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_name == nullptr || std::strlen(entry->pw_name) >= size) return 0;
    std::memcpy(name, entry->pw_name, std::strlen(entry->pw_name) + 1);
    return 1;
}

int LinuxNetworkDrives::RestoreRemembered(int attempts, int pauseMilliseconds)
{
    int failed = 0;
    for (const LetterEntry& entry : table_.Remembered()) {
        const MountRequest request = RequestFor(entry.path, {entry.userName.c_str(), nullptr}, kConnectRemember);
        bool restored = false;
        for (int attempt = 0; attempt < attempts && !restored; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
            // No password is kept for a remembered letter: the mount may find
            // one in the session's keyring, which a check beforehand cannot.
            restored = MountAndLink(entry.letter, request, false).succeeded != 0;
        }
        failed += restored ? 0 : 1;
    }
    return failed;
}

void LinuxNetworkDrives::UpdateAutostart()
{
    if (table_.Remembered().empty()) {
        autostart_.Disable();
    } else {
        autostart_.Enable(CompanionPath());
    }
}
