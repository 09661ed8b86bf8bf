#pragma once

#include <cstddef>

// Network drives: shares of other computers connected to drive letters, the
// way the program's drive-mapping box sees them. Letters are 'A' to 'Z'.
// Results are 1 or 0; a failure keeps the system's reason for the user.

// Kinds of drive letter, numbered as the classic drive-type query numbers them.
enum DriveKind : int {
    kDriveUnknown = 0,
    kDriveNoRootDirectory = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

constexpr size_t kDriveReasonSize = 256;
struct DriveResult {
    int succeeded;
    char reason[kDriveReasonSize]; // empty on success
    // 1 when the user cancelled the system's own prompt for credentials: the
    // reason then says so, and says nothing about the share.
    int declined;
};

// Fills a result: succeeded 1 with no reason, or 0 with `reason`; a
// declined one as well marks that the user cancelled the system's prompt.
DriveResult DriveSuccess();
DriveResult DriveFailure(const char* reason);
DriveResult DriveDeclined(const char* reason);

// Who connects: userName is empty, a plain name, "DOMAIN\user", or nullptr
// for none given (the system's own: the user the program runs as); password
// is typed text, empty, or nullptr for none given (the user's default).
struct ShareCredentials {
    const char* userName;
    const char* password;
};

enum ConnectFlags : int {
    kConnectRemember = 1,    // restore the connection at later logons
    kConnectInteractive = 2, // the system may ask the user for credentials itself
};

// Asked, when a connection may be interactive, for the credentials of
// `remotePath`; fills userName and password (17 bytes each) and returns 1,
// or 0 when the user declined.
using CredentialPrompt = int (*)(const char* remotePath, char* userName, char* password);

class NetworkDrives {
public:
    virtual ~NetworkDrives() = default;

    // The remote path ("\\host\share") connected to `letter`; 0 when the
    // letter has no connection, or one that is not available now.
    virtual int GetConnection(char letter, char* remotePath, size_t size) = 0;
    // Whether GetConnection could tell: a failure, with the reason, for a
    // letter whose connection cannot be read now because the service that
    // keeps the connections does not answer (GetConnection then finds none).
    virtual DriveResult ConnectionKnown(char /*letter*/) { return DriveSuccess(); }
    // Connects "\\host\share" to `letter`, which must be free.
    virtual DriveResult Connect(char letter, const char* remotePath, const ShareCredentials& credentials,
                                int flags) = 0;
    // Drops the connection of `letter`; `force` even with files open there;
    // `forget` also for later logons.
    virtual DriveResult Disconnect(char letter, bool forget, bool force) = 0;
    virtual int DriveType(char letter) = 0;
    // The name of the user the program runs as; 0 when it cannot be had.
    virtual int CurrentUserName(char* name, size_t size) = 0;
    virtual void SetCredentialPrompt(CredentialPrompt prompt) = 0;
    // Where a connected letter's files are, for the user to be shown: 1 with
    // the folder, or 0 where the letter is itself the place to look.
    virtual int LetterFolder(char /*letter*/, char* /*folder*/, size_t /*size*/) { return 0; }
};

NetworkDrives& SystemNetworkDrives();
