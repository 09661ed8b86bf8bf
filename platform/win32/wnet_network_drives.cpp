#include "platform/win32/wnet_network_drives.h"

#include <cstdio>
#include <string>

#include "platform/translations.h"
#include "platform/win32/wide_text.h"

namespace {

// Room for any remote path WNet hands out.
constexpr DWORD kRemoteNameCapacity = 1024;

bool IsLetter(char letter)
{
    return letter >= 'A' && letter <= 'Z';
}

// "X:", the local name WNet takes.
std::wstring LocalName(char letter)
{
    return std::wstring{static_cast<wchar_t>(letter), L':'};
}

// Codes the mingw headers here do not name: ERROR_SMB_GUEST_LOGON_BLOCKED,
// a guest logon refused by the client's policy, and ERROR_INVALID_SIGNATURE,
// STATUS_INVALID_SIGNATURE as a Win32 caller gets it (a server that does not
// sign, where the client requires signing).
constexpr DWORD kGuestLogonBlocked = 1272;
constexpr DWORD kInvalidSignature = 950;

// Our own words for the refusals a user meets, each saying what to look at
// where there is something to do; the system's text otherwise.
const char* KnownReason(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: return CatalogText("Access to the share was denied.");
    case ERROR_ALREADY_ASSIGNED: return CatalogText("The drive letter is already in use.");
    case ERROR_BAD_DEV_TYPE: return CatalogText("The share is not a disk share.");
    case ERROR_BAD_NET_NAME:
        return CatalogText("The share was not found, or that computer's name may not be known to this network.");
    case ERROR_BAD_NETPATH:
        return CatalogText("The computer was not found on the network: its name may not be known to this network.");
    case ERROR_INVALID_PASSWORD:
        return CatalogText("The password is wrong: use that account's password on the device.");
    case ERROR_LOGON_FAILURE:
        return CatalogText("The user name or password is wrong: use an account that the device knows.");
    case ERROR_NO_NET_OR_BAD_PATH:
        return CatalogText("The share cannot be reached: this computer may not be on the device's network.");
    case ERROR_NO_NETWORK:
        return CatalogText("The network is not present or not started: connect this computer to the device's network.");
    case ERROR_SESSION_CREDENTIAL_CONFLICT:
        return CatalogText(
            "This computer is already connected to that server under another user name: "
            "disconnect that connection first.");
    case kGuestLogonBlocked:
        return CatalogText("Windows' security policy refuses guest logons: a user name and password are needed.");
    case kInvalidSignature:
        return CatalogText("The device does not sign its SMB traffic, which Windows 11 24H2 requires by default.");
    case ERROR_CANCELLED: return CatalogText("The connection was cancelled.");
    case ERROR_NOT_CONNECTED: return CatalogText("The drive letter has no network connection.");
    case ERROR_OPEN_FILES: return CatalogText("Files are open on the drive.");
    case ERROR_DEVICE_IN_USE: return CatalogText("The drive is in use.");
    case ERROR_BAD_DEVICE: return CatalogText("That is not a drive letter Windows knows.");
    case ERROR_DEVICE_ALREADY_REMEMBERED: return CatalogText("Another share is remembered for that drive letter.");
    default: return nullptr;
    }
}

} // namespace

DriveResult WNetNetworkDrives::Failure(DWORD error) const
{
    const char* known = KnownReason(error);
    // The user closed Windows' own prompt: that is no reason about the share.
    if (error == ERROR_CANCELLED) return DriveDeclined(known);
    if (known != nullptr) return DriveFailure(known);
    char reason[kDriveReasonSize];
    if (error == ERROR_EXTENDED_ERROR) {
        DWORD providerError = 0;
        wchar_t text[256] = {};
        wchar_t provider[128] = {};
        if (calls_.getLastError(&providerError, text, 256, provider, 128) == NO_ERROR && text[0] != L'\0' &&
            WideToUtf8Cut(text, reason, sizeof reason) == 1) {
            return DriveFailure(reason);
        }
    }
    SystemErrorText(error, reason, sizeof reason);
    return DriveFailure(reason);
}

int WNetNetworkDrives::GetConnection(char letter, char* remotePath, size_t size)
{
    if (size > 0) remotePath[0] = '\0';
    if (!IsLetter(letter) || size == 0) return 0;
    wchar_t remote[kRemoteNameCapacity] = {};
    DWORD length = kRemoteNameCapacity;
    // ERROR_CONNECTION_UNAVAIL (remembered, not connected now), ERROR_NOT_CONNECTED,
    // ERROR_MORE_DATA and the rest all count as no connection.
    if (calls_.getConnection(LocalName(letter).c_str(), remote, &length) != NO_ERROR) return 0;
    remote[kRemoteNameCapacity - 1] = L'\0';
    return WideToUtf8(remote, remotePath, size);
}

DriveResult WNetNetworkDrives::Connect(char letter, const char* remotePath, const ShareCredentials& credentials,
                                       int flags)
{
    if (!IsLetter(letter)) return DriveFailure(CatalogText("Not a drive letter."));
    std::wstring remote;
    std::wstring user;
    std::wstring password;
    const bool hasUser = credentials.userName != nullptr;
    const bool hasPassword = credentials.password != nullptr;
    if (!Utf8ToWide(remotePath, remote) || (hasUser && !Utf8ToWide(credentials.userName, user)) ||
        (hasPassword && !Utf8ToWide(credentials.password, password))) {
        return DriveFailure(CatalogText("The share path or the credentials are not UTF-8 text."));
    }
    std::wstring local = LocalName(letter);
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpLocalName = &local[0];
    resource.lpRemoteName = &remote[0];
    resource.lpProvider = nullptr;
    DWORD wnetFlags = 0;
    if ((flags & kConnectRemember) != 0) wnetFlags |= CONNECT_UPDATE_PROFILE;
    if ((flags & kConnectInteractive) != 0) wnetFlags |= CONNECT_INTERACTIVE;
    // A null password means the user's default; an empty one means none.
    const wchar_t* const passwordGiven = hasPassword ? password.c_str() : nullptr;
    const wchar_t* const userGiven = hasUser ? user.c_str() : nullptr;
    // Windows' prompt opens owned by the window, in front of it.
    const DWORD error = (flags & kConnectInteractive) != 0
                            ? calls_.addConnection3(promptOwner_, &resource, passwordGiven, userGiven, wnetFlags)
                            : calls_.addConnection2(&resource, passwordGiven, userGiven, wnetFlags);
    if (!password.empty()) SecureZeroMemory(&password[0], password.size() * sizeof(wchar_t));
    return error == NO_ERROR ? DriveSuccess() : Failure(error);
}

DriveResult WNetNetworkDrives::Disconnect(char letter, bool forget, bool force)
{
    if (!IsLetter(letter)) return DriveFailure(CatalogText("Not a drive letter."));
    const DWORD error =
        calls_.cancelConnection2(LocalName(letter).c_str(), forget ? CONNECT_UPDATE_PROFILE : 0, force ? TRUE : FALSE);
    return error == NO_ERROR ? DriveSuccess() : Failure(error);
}

int WNetNetworkDrives::DriveType(char letter)
{
    if (!IsLetter(letter)) return kDriveNoRootDirectory;
    // A letter without a drive is not asked about: it has no root directory.
    if ((calls_.getLogicalDrives() & (1u << (letter - 'A'))) == 0) return kDriveNoRootDirectory;
    // The root directory with its backslash, as the query wants it.
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    const UINT kind = calls_.getDriveType(root);
    return kind <= DRIVE_RAMDISK ? static_cast<int>(kind) : kDriveUnknown;
}

int WNetNetworkDrives::CurrentUserName(char* name, size_t size)
{
    if (size > 0) name[0] = '\0';
    wchar_t user[260] = {};
    DWORD length = 260;
    if (calls_.getUser(nullptr, user, &length) != NO_ERROR) return 0;
    user[259] = L'\0';
    return WideToUtf8(user, name, size);
}
