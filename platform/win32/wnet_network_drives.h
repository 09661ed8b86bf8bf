#pragma once

#include "platform/network_drives.h"
#include "platform/win32/wnet_calls.h"

// Network drives as Windows keeps them (WNet), over a table of its calls.
class WNetNetworkDrives final : public NetworkDrives {
public:
    explicit WNetNetworkDrives(const WNetCalls& calls) : calls_(calls) {}

    int GetConnection(char letter, char* remotePath, size_t size) override;
    DriveResult Connect(char letter, const char* remotePath, const ShareCredentials& credentials, int flags) override;
    DriveResult Disconnect(char letter, bool forget, bool force) override;
    int DriveType(char letter) override;
    int CurrentUserName(char* name, size_t size) override;
    // Windows asks the user itself when a connection may be interactive.
    void SetCredentialPrompt(CredentialPrompt) override {}

private:
    DriveResult Failure(DWORD error) const;

    const WNetCalls& calls_;
};
