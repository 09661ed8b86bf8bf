#pragma once

#include "platform/linux/autostart_entry.h"
#include "platform/linux/drive_letter_table.h"
#include "platform/linux/letter_links.h"
#include "platform/linux/mount_backend.h"
#include "platform/linux/path_holders.h"
#include "platform/network_drives.h"

// Network drives on Linux: our own table of letters over mounted shares,
// with a link per letter in the user's home.
class LinuxNetworkDrives final : public NetworkDrives {
public:
    LinuxNetworkDrives(DriveLetterTable table, LetterLinks links, AutostartEntry autostart, MountBackend& mounts,
                       ShareCheck& check, PathHolders& holders);

    int GetConnection(char letter, char* remotePath, size_t size) override;
    DriveResult ConnectionKnown(char letter) override;
    DriveResult Connect(char letter, const char* remotePath, const ShareCredentials& credentials, int flags) override;
    DriveResult Disconnect(char letter, bool forget, bool force) override;
    int DriveType(char letter) override;
    int CurrentUserName(char* name, size_t size) override;
    void SetCredentialPrompt(CredentialPrompt prompt) override { prompt_ = prompt; }
    // The letter's link in ~/Network Drives, shown with "~" for the home.
    int LetterFolder(char letter, char* folder, size_t size) override;

    // Mounts the remembered letters again, as at a new logon: up to
    // `attempts` tries each, `pauseMilliseconds` apart. Returns how many
    // letters could not be restored.
    int RestoreRemembered(int attempts, int pauseMilliseconds);

private:
    DriveResult MountAndLink(char letter, const MountRequest& request, bool checkFirst);
    DriveResult ReconnectRecorded(const LetterEntry& entry, const std::string& reason);
    bool ShareUsedByOtherLetter(char letter, const SharePath& path);
    void UpdateAutostart();

    DriveLetterTable table_;
    LetterLinks links_;
    AutostartEntry autostart_;
    MountBackend& mounts_;
    ShareCheck& check_;
    PathHolders& holders_;
    CredentialPrompt prompt_ = nullptr;
};

LinuxNetworkDrives& SystemLinuxNetworkDrives();
