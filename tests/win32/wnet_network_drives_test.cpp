#include "platform/win32/wnet_network_drives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// One scripted answer per call, and what the service asked.
struct ScriptedWNet {
    DWORD answer = NO_ERROR;
    std::wstring remoteName;   // given by getConnection on NO_ERROR
    std::wstring userName;     // given by getUser on NO_ERROR
    std::wstring providerText; // given by getLastError
    DWORD logicalDrives = 0;
    UINT driveType = DRIVE_UNKNOWN;

    int calls = 0;
    std::wstring localName;
    std::wstring askedRemote;
    DWORD resourceType = 0;
    bool providerGiven = false;
    bool passwordGiven = false;
    std::wstring password;
    bool userGiven = false;
    std::wstring user;
    DWORD flags = 0;
    bool withOwnerCall = false; // through WNetAddConnection3W
    HWND owner = nullptr;
    BOOL force = FALSE;
    std::wstring rootPath;
};

ScriptedWNet* script = nullptr;

std::wstring TextOr(const wchar_t* text)
{
    return text != nullptr ? text : L"";
}

DWORD Add(NETRESOURCEW* resource, const wchar_t* password, const wchar_t* userName, DWORD flags)
{
    ++script->calls;
    script->resourceType = resource->dwType;
    script->localName = TextOr(resource->lpLocalName);
    script->askedRemote = TextOr(resource->lpRemoteName);
    script->providerGiven = resource->lpProvider != nullptr;
    script->passwordGiven = password != nullptr;
    script->password = TextOr(password);
    script->userGiven = userName != nullptr;
    script->user = TextOr(userName);
    script->flags = flags;
    script->withOwnerCall = false;
    return script->answer;
}

DWORD AddWithOwner(HWND owner, NETRESOURCEW* resource, const wchar_t* password, const wchar_t* userName, DWORD flags)
{
    const DWORD answer = Add(resource, password, userName, flags);
    script->withOwnerCall = true;
    script->owner = owner;
    return answer;
}

DWORD Cancel(const wchar_t* localName, DWORD flags, BOOL force)
{
    ++script->calls;
    script->localName = TextOr(localName);
    script->flags = flags;
    script->force = force;
    return script->answer;
}

DWORD GetConnection(const wchar_t* localName, wchar_t* remoteName, DWORD* length)
{
    ++script->calls;
    script->localName = TextOr(localName);
    if (script->answer == NO_ERROR) {
        if (script->remoteName.size() + 1 > *length) return ERROR_MORE_DATA;
        std::wmemcpy(remoteName, script->remoteName.c_str(), script->remoteName.size() + 1);
    }
    return script->answer;
}

DWORD GetUser(const wchar_t*, wchar_t* userName, DWORD* length)
{
    ++script->calls;
    if (script->answer == NO_ERROR) {
        if (script->userName.size() + 1 > *length) return ERROR_MORE_DATA;
        std::wmemcpy(userName, script->userName.c_str(), script->userName.size() + 1);
    }
    return script->answer;
}

DWORD LastError(DWORD* error, wchar_t* text, DWORD textSize, wchar_t*, DWORD)
{
    *error = 77;
    if (script->providerText.size() + 1 > textSize) return ERROR_INSUFFICIENT_BUFFER;
    std::wmemcpy(text, script->providerText.c_str(), script->providerText.size() + 1);
    return NO_ERROR;
}

UINT DriveTypeOf(const wchar_t* rootPath)
{
    ++script->calls;
    script->rootPath = TextOr(rootPath);
    return script->driveType;
}

DWORD LogicalDrives()
{
    return script->logicalDrives;
}

const WNetCalls kScriptedCalls = {Add,     AddWithOwner, Cancel,      GetConnection,
                                  GetUser, LastError,    DriveTypeOf, LogicalDrives};

class WNetNetworkDrivesTest : public ::testing::Test {
protected:
    void SetUp() override { script = &wnet; }
    void TearDown() override { script = nullptr; }

    ScriptedWNet wnet;
    WNetNetworkDrives drives{kScriptedCalls};
};

TEST_F(WNetNetworkDrivesTest, ConnectionIsTheRemoteNameOnlyWhenWindowsGivesOne)
{
    // ERROR_CONNECTION_UNAVAIL: remembered, not connected now.
    const struct {
        DWORD answer;
        int connected;
    } cases[] = {{NO_ERROR, 1},         {ERROR_NOT_CONNECTED, 0},  {ERROR_CONNECTION_UNAVAIL, 0}, {ERROR_BAD_DEVICE, 0},
                 {ERROR_NO_NETWORK, 0}, {ERROR_EXTENDED_ERROR, 0}, {ERROR_NO_NET_OR_BAD_PATH, 0}};
    for (const auto& c : cases) {
        wnet.answer = c.answer;
        wnet.remoteName = L"\\\\nas\\Volume_1";
        char remote[256] = "stale";
        EXPECT_EQ(drives.GetConnection('Y', remote, sizeof remote), c.connected) << c.answer;
        EXPECT_STREQ(remote, c.connected ? "\\\\nas\\Volume_1" : "") << c.answer;
        EXPECT_EQ(wnet.localName, L"Y:");
    }
}

TEST_F(WNetNetworkDrivesTest, ConnectionTextIsUtf8AndNeverCut)
{
    wnet.remoteName = L"\\\\nas\\Gr\u00fc\u00dfe";
    char remote[64] = {};
    ASSERT_EQ(drives.GetConnection('M', remote, sizeof remote), 1);
    EXPECT_STREQ(remote,
                 "\\\\nas\\Gr\xc3\xbc\xc3\x9f"
                 "e");

    // "\\nas\Grüße" is 13 bytes in UTF-8: it does not fit 13 with its NUL.
    char small[13] = {};
    EXPECT_EQ(drives.GetConnection('M', small, sizeof small), 0);
    EXPECT_STREQ(small, "");

    // A path longer than any buffer of ours is no connection either.
    wnet.remoteName = L"\\\\nas\\" + std::wstring(2000, L'x');
    EXPECT_EQ(drives.GetConnection('M', remote, sizeof remote), 0);
}

TEST_F(WNetNetworkDrivesTest, ConnectDescribesADiskShareOnTheLetterWithTheGivenCredentials)
{
    ASSERT_TRUE(drives.Connect('Q', "\\\\nas\\Volume_1", {"OFFICE\\bob", "s\xc3\xa9same"}, kConnectRemember).succeeded);
    EXPECT_EQ(wnet.resourceType, static_cast<DWORD>(RESOURCETYPE_DISK));
    EXPECT_EQ(wnet.localName, L"Q:");
    EXPECT_EQ(wnet.askedRemote, L"\\\\nas\\Volume_1");
    EXPECT_FALSE(wnet.providerGiven);
    EXPECT_EQ(wnet.user, L"OFFICE\\bob");
    EXPECT_EQ(wnet.password, L"s\u00e9same");
    EXPECT_EQ(wnet.flags, static_cast<DWORD>(CONNECT_UPDATE_PROFILE));
}

TEST_F(WNetNetworkDrivesTest, AbsentPasswordStaysNullAndAnEmptyOneStaysEmpty)
{
    // Null: Windows takes the user's default password; empty: no password.
    drives.Connect('Q', "\\\\nas\\v", {"OFFICE\\bob", nullptr}, kConnectRemember);
    EXPECT_FALSE(wnet.passwordGiven);
    drives.Connect('Q', "\\\\nas\\v", {"", ""}, kConnectRemember);
    EXPECT_TRUE(wnet.passwordGiven);
    EXPECT_EQ(wnet.password, L"");
    EXPECT_TRUE(wnet.userGiven);
    EXPECT_EQ(wnet.user, L"");
}

TEST_F(WNetNetworkDrivesTest, FlagsMapToTheWNetFlags)
{
    const struct {
        int flags;
        DWORD wnetFlags;
    } cases[] = {{0, 0},
                 {kConnectRemember, CONNECT_UPDATE_PROFILE},
                 {kConnectInteractive, CONNECT_INTERACTIVE},
                 {kConnectRemember | kConnectInteractive, CONNECT_UPDATE_PROFILE | CONNECT_INTERACTIVE}};
    for (const auto& c : cases) {
        drives.Connect('Q', "\\\\nas\\v", {"", ""}, c.flags);
        EXPECT_EQ(wnet.flags, c.wnetFlags) << c.flags;
    }
}

TEST_F(WNetNetworkDrivesTest, OnlyAnInteractiveAttemptGoesWithTheWindowAsOwnerOfWindowsPrompt)
{
    // Any window handle does: the scripted call never uses it.
    const HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
    drives.SetPromptOwner(window);

    // No user name and no password: Windows' own credentials, then its prompt.
    ASSERT_TRUE(
        drives.Connect('Q', "\\\\nas\\v", {nullptr, nullptr}, kConnectRemember | kConnectInteractive).succeeded);
    EXPECT_TRUE(wnet.withOwnerCall);
    EXPECT_EQ(wnet.owner, window);
    EXPECT_FALSE(wnet.userGiven);
    EXPECT_FALSE(wnet.passwordGiven);
    EXPECT_EQ(wnet.flags, static_cast<DWORD>(CONNECT_UPDATE_PROFILE | CONNECT_INTERACTIVE));
    EXPECT_EQ(wnet.localName, L"Q:");
    EXPECT_EQ(wnet.askedRemote, L"\\\\nas\\v");

    const struct {
        ShareCredentials credentials;
        int flags;
    } others[] = {{{"", ""}, kConnectRemember}, {{"OFFICE\\bob", nullptr}, kConnectRemember}, {{"bob", "pw"}, 0}};
    for (const auto& c : others) {
        drives.Connect('Q', "\\\\nas\\v", c.credentials, c.flags);
        EXPECT_FALSE(wnet.withOwnerCall) << c.credentials.userName;
    }

    // Once the window is gone, the prompt has no owner rather than a stale one.
    drives.SetPromptOwner(nullptr);
    drives.Connect('Q', "\\\\nas\\v", {nullptr, nullptr}, kConnectInteractive);
    EXPECT_TRUE(wnet.withOwnerCall);
    EXPECT_EQ(wnet.owner, nullptr);
}

TEST_F(WNetNetworkDrivesTest, RefusalsKeepAReasonForTheUser)
{
    // 1272: a guest logon refused by the client's policy; 950: a server
    // that does not sign where signing is required.
    const struct {
        DWORD answer;
        const char* reasonPart;
        int declined;
    } cases[] = {{ERROR_NO_NETWORK, "network is not present", 0},
                 {ERROR_NO_NETWORK, "connect this computer to the device's network", 0},
                 {ERROR_NO_NET_OR_BAD_PATH, "may not be on the device's network", 0},
                 {ERROR_INVALID_PASSWORD, "password is wrong", 0},
                 {ERROR_LOGON_FAILURE, "user name or password is wrong", 0},
                 {ERROR_ACCESS_DENIED, "denied", 0},
                 {ERROR_ALREADY_ASSIGNED, "already in use", 0},
                 {ERROR_BAD_NET_NAME, "share was not found", 0},
                 {ERROR_BAD_NET_NAME, "name may not be known to this network", 0},
                 {ERROR_BAD_NETPATH, "name may not be known to this network", 0},
                 {ERROR_SESSION_CREDENTIAL_CONFLICT, "another user name", 0},
                 {ERROR_SESSION_CREDENTIAL_CONFLICT, "disconnect that connection first", 0},
                 {1272, "refuses guest logons: a user name and password are needed", 0},
                 {950, "does not sign its SMB traffic", 0},
                 {ERROR_CANCELLED, "cancelled", 1}};
    for (const auto& c : cases) {
        wnet.answer = c.answer;
        const DriveResult result = drives.Connect('Q', "\\\\nas\\v", {"", ""}, kConnectRemember);
        EXPECT_EQ(result.succeeded, 0) << c.answer;
        EXPECT_NE(std::strstr(result.reason, c.reasonPart), nullptr) << c.answer << ": " << result.reason;
        EXPECT_EQ(result.declined, c.declined) << c.answer;
        EXPECT_EQ(std::strchr(result.reason, '\n'), nullptr) << "one line under the program's own: " << c.answer;
    }
}

TEST_F(WNetNetworkDrivesTest, ExtendedErrorShowsTheProvidersOwnText)
{
    wnet.answer = ERROR_EXTENDED_ERROR;
    wnet.providerText = L"The share is being moved.";
    const DriveResult result = drives.Connect('Q', "\\\\nas\\v", {"", ""}, 0);
    EXPECT_EQ(result.succeeded, 0);
    EXPECT_STREQ(result.reason, "The share is being moved.");
}

TEST_F(WNetNetworkDrivesTest, AnUnlistedRefusalStillFailsWithSomeReason)
{
    wnet.answer = ERROR_NETNAME_DELETED; // 64, no words of our own
    const DriveResult result = drives.Connect('Q', "\\\\nas\\v", {"", ""}, 0);
    EXPECT_EQ(result.succeeded, 0);
    EXPECT_NE(result.reason[0], '\0');
}

TEST_F(WNetNetworkDrivesTest, TextsThatAreNotUtf8AndBadLettersAreRefusedBeforeWindowsIsAsked)
{
    EXPECT_EQ(drives.Connect('Q', "\\\\nas\\\xff", {"", ""}, 0).succeeded, 0);
    EXPECT_EQ(drives.Connect('Q', "\\\\nas\\v", {"\xc3", ""}, 0).succeeded, 0);
    EXPECT_EQ(drives.Connect('q', "\\\\nas\\v", {"", ""}, 0).succeeded, 0);
    EXPECT_EQ(drives.Disconnect('1', true, true).succeeded, 0);
    EXPECT_EQ(wnet.calls, 0);
}

TEST_F(WNetNetworkDrivesTest, DisconnectForgetsWithTheProfileFlagAndForcesWhenAsked)
{
    ASSERT_TRUE(drives.Disconnect('G', true, true).succeeded);
    EXPECT_EQ(wnet.localName, L"G:");
    EXPECT_EQ(wnet.flags, static_cast<DWORD>(CONNECT_UPDATE_PROFILE));
    EXPECT_EQ(wnet.force, TRUE);

    ASSERT_TRUE(drives.Disconnect('G', false, false).succeeded);
    EXPECT_EQ(wnet.flags, 0u);
    EXPECT_EQ(wnet.force, FALSE);

    wnet.answer = ERROR_OPEN_FILES;
    const DriveResult open = drives.Disconnect('G', true, false);
    EXPECT_EQ(open.succeeded, 0);
    EXPECT_NE(std::strstr(open.reason, "Files are open"), nullptr);
    wnet.answer = ERROR_NOT_CONNECTED;
    EXPECT_EQ(drives.Disconnect('G', true, true).succeeded, 0);
}

TEST_F(WNetNetworkDrivesTest, DriveTypeAsksAboutTheRootOfLettersThatExistOnly)
{
    wnet.logicalDrives = (1u << ('C' - 'A')) | (1u << ('Z' - 'A'));
    wnet.driveType = DRIVE_REMOTE;
    EXPECT_EQ(drives.DriveType('Z'), kDriveRemote);
    EXPECT_EQ(wnet.rootPath, L"Z:\\");
    wnet.driveType = DRIVE_FIXED;
    EXPECT_EQ(drives.DriveType('C'), kDriveFixed);
    EXPECT_EQ(wnet.rootPath, L"C:\\");

    const int askedBefore = wnet.calls;
    EXPECT_EQ(drives.DriveType('Y'), kDriveNoRootDirectory);
    EXPECT_EQ(wnet.calls, askedBefore);

    wnet.driveType = 99; // a kind this program does not know
    EXPECT_EQ(drives.DriveType('C'), kDriveUnknown);
}

TEST_F(WNetNetworkDrivesTest, CurrentUserNameIsWholeOrNothing)
{
    wnet.userName = L"J\u00fcrgen";
    char name[32] = {};
    ASSERT_EQ(drives.CurrentUserName(name, sizeof name), 1);
    EXPECT_STREQ(name, "J\xc3\xbcrgen");
    char small[7] = {}; // "Jürgen" is 7 bytes in UTF-8
    EXPECT_EQ(drives.CurrentUserName(small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    wnet.answer = ERROR_NOT_CONNECTED;
    EXPECT_EQ(drives.CurrentUserName(name, sizeof name), 0);
}

// The system's own calls: under wine there is no network provider.
TEST(SystemNetworkDrivesTest, TheSystemDriveIsFixedAndNotAConnection)
{
    NetworkDrives& system = SystemNetworkDrives();
    EXPECT_EQ(system.DriveType('C'), kDriveFixed);
    char remote[256] = {};
    EXPECT_EQ(system.GetConnection('C', remote, sizeof remote), 0);
}

} // namespace
