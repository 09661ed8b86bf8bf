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
    // The window that owns Windows' own prompt, so that it opens in front of
    // it and holds its input; nullptr for none (and before the window goes).
    void SetPromptOwner(HWND owner) { promptOwner_ = owner; }

private:
    DriveResult Failure(DWORD error) const;

    const WNetCalls& calls_;
    HWND promptOwner_ = nullptr;
};

// The service over the system's own calls, the one SystemNetworkDrives gives.
WNetNetworkDrives& SystemWNetNetworkDrives();
