#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/linux/autostart_entry.h"
#include "platform/linux/bounded_calls.h"
#include "platform/linux/linux_network_drives.h"
#include "platform/linux/path_holders.h"
#include "platform/linux/user_folders.h"
#include "platform/share_names.h"

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsLinkTo(const std::string& path, const std::string& target)
{
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 && std::string(buffer, static_cast<size_t>(n)) == target;
}

// Mounts that exist only in this table; each share gets a local path of its own.
class FakeMounts final : public MountBackend, public ShareCheck {
public:
    DriveResult Mount(const MountRequest& request, std::string& localPath) override
    {
        requests.push_back(request);
        if (mountFailures > 0) {
            --mountFailures;
            return DriveFailure("mount refused");
        }
        localPath = "/run/fake-gvfs/" + request.path.host + "/" + request.path.share;
        mounted[ShareUri(request.path)] = localPath;
        return DriveSuccess();
    }
    Lookup FindMount(const SharePath& path, std::string& localPath) override
    {
        if (hung) return kNoAnswer;
        const auto found = mounted.find(ShareUri(path));
        if (found == mounted.end()) return kNotMounted;
        localPath = found->second;
        return kMounted;
    }
    DriveResult Unmount(const SharePath& path, bool force) override
    {
        unmounts.push_back(ShareUri(path) + (force ? " forced" : ""));
        if (unmountFailures > 0) {
            --unmountFailures;
            return DriveFailure("unmount refused");
        }
        mounted.erase(ShareUri(path));
        return DriveSuccess();
    }
    bool Answers() override { return !hung && !stopped; }
    std::string SessionId() override
    {
        ++sessionAsks;
        return sessionId;
    }
    DriveResult Check(const MountRequest& request) override
    {
        checks.push_back(request);
        return checkRefusal.empty() ? DriveSuccess() : DriveFailure(checkRefusal.c_str());
    }

    std::map<std::string, std::string> mounted;
    std::vector<MountRequest> requests;
    std::vector<MountRequest> checks;
    std::vector<std::string> unmounts;
    std::string checkRefusal;
    int mountFailures = 0;
    int unmountFailures = 0;
    bool hung = false;    // GVfs answers no lookup
    bool stopped = false; // its daemon answers nothing, the lookups come from GIO's cache
    std::string sessionId = "bus-1";
    int sessionAsks = 0; // finding the session loads GIO
};

// Processes as a test lays them out: each holds one path.
class FakeHolders final : public PathHolders {
public:
    bool FindHolder(const std::string& folder, PathHolder& holder) override
    {
        asked.push_back(folder);
        for (const auto& [path, found] : held) {
            if (PathIsUnder(path, folder)) {
                holder = found;
                return true;
            }
        }
        return false;
    }
    std::vector<std::pair<std::string, PathHolder>> held;
    std::vector<std::string> asked;
};

// While it lives, no file of this process grows past one byte: a write
// beyond fails (EFBIG), as it does on a full disk.
class FullDisk {
public:
    FullDisk() : handler_(signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit tiny = saved_;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, handler_);
    }

private:
    void (*handler_)(int) = SIG_DFL;
    rlimit saved_{};
};

class NetworkDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumora-drives-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        drives = std::make_unique<LinuxNetworkDrives>(Table(), LetterLinks(folder + "/Network Drives"),
                                                      AutostartEntry(autostartFile()), mounts, mounts, holders);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    DriveLetterTable Table()
    {
        DriveLetterTable table(folder + "/run/session-drives", folder + "/config/remembered-drives");
        table.TieSessionTo([this] { return mounts.sessionId; });
        table.MoveFilesWith([this](const std::string& from, const std::string& to) {
            ++moves;
            if (moveRefusals == 0) return RenameFile(from, to);
            if (moveRefusals > 0) --moveRefusals;
            return moveError;
        });
        return table;
    }
    std::string autostartFile() const { return folder + "/config/autostart/drives.desktop"; }
    std::string link(char letter) const { return folder + "/Network Drives/" + std::string(1, letter); }

    DriveResult Connect(char letter, const char* path, const char* user = "", const char* password = "",
                        int flags = kConnectRemember)
    {
        return drives->Connect(letter, path, {user, password}, flags);
    }

    std::string Connection(char letter)
    {
        char remote[300] = {};
        return drives->GetConnection(letter, remote, sizeof remote) ? remote : "(none)";
    }

    std::string folder;
    FakeMounts mounts;
    FakeHolders holders;
    // Moves of rewritten records into place: how many were tried, and how
    // many more the system refuses (-1: all), with which error.
    int moves = 0;
    int moveRefusals = 0;
    int moveError = EBUSY;
    std::unique_ptr<LinuxNetworkDrives> drives;
};

TEST(ShareNamesTest, OnlyPlainHostAndShareNamesAreAccepted)
{
    const std::pair<const char*, const char*> accepted[] = {
        {"\\\\NAS-OFFICE\\public", "smb://NAS-OFFICE/public"},
        {"\\\\10.77.1.20\\Fotos \xC3\x9C"
         "bersicht",
         "smb://10.77.1.20/Fotos%20%C3%9Cbersicht"},
        {"\\\\nas\\50% off?#", "smb://nas/50%25%20off%3F%23"},
    };
    for (const auto& [text, uri] : accepted) {
        SharePath path;
        std::string reason;
        ASSERT_TRUE(ParseRemotePath(text, path, reason)) << text << ": " << reason;
        EXPECT_EQ(ShareUri(path), uri);
        EXPECT_EQ(RemotePathText(path), text);
    }
    const char* refused[] = {
        "",
        "nas\\public",
        "//nas/public",
        "\\\\nas",
        "\\\\\\public",
        "\\\\nas\\",
        "\\\\nas\\a\\b",
        "\\\\nas\\a/b",
        "\\\\nas\\..",
        "\\\\nas\\.",
        "\\\\n/as\\s",
        "\\\\user@nas\\s",
        "\\\\nas:445\\s",
        "\\\\nas\\s\n",
        "\\\\na s\\s",
        "\\\\nas\\tab\there",
    };
    for (const char* text : refused) {
        SharePath path;
        std::string reason;
        EXPECT_FALSE(ParseRemotePath(text, path, reason)) << '"' << text << '"';
        EXPECT_FALSE(reason.empty());
    }
}

TEST(ShareNamesTest, SharesAreTheSameWhateverTheLetterCaseOfTheirNames)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"\\\\NAS\\public", "\\\\nas\\PUBLIC", true},          {u8"\\\\NAS\\Übersicht", u8"\\\\nas\\übersicht", true},
        {u8"\\\\NAS-ÖST\\a", u8"\\\\nas-öst\\A", true},        {"\\\\NAS\\public", "\\\\NAS2\\public", false},
        {u8"\\\\NAS\\Übersicht", "\\\\NAS\\Ubersicht", false},
    };
    for (const auto& [a, b, same] : cases) {
        SharePath pathA, pathB;
        std::string reason;
        ASSERT_TRUE(ParseRemotePath(a, pathA, reason) && ParseRemotePath(b, pathB, reason)) << reason;
        EXPECT_EQ(SameShare(pathA, pathB), same) << a << " / " << b;
    }
}

TEST(ShareNamesTest, UserNamesSplitAtTheDomainSeparator)
{
    std::string domain, user;
    SplitUserName("OFFICE\\bob", domain, user);
    EXPECT_EQ(domain + "|" + user, "OFFICE|bob");
    SplitUserName("bob", domain, user);
    EXPECT_EQ(domain + "|" + user, "|bob");
    SplitUserName("", domain, user);
    EXPECT_EQ(domain + "|" + user, "|");
}

// GLib keeps the answer for the life of the process, so this is the only
// test that asks for the runtime folder.
TEST(UserFoldersTest, WithoutARuntimeFolderGLibsFallbackIsTaken)
{
    char pattern[] = "/tmp/lumora-cache-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", pattern, 1);
    EXPECT_EQ(RuntimeFolder(), pattern);
    if (runtime != nullptr) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    unsetenv("XDG_CACHE_HOME");
    std::filesystem::remove_all(pattern);
}

// A job that hangs until it is let go, as a lookup does on a stopped GVfs.
TEST(BoundedCallsTest, AHungCallEndsAtTheLimitAndHoldsBackTheNextUntilItEnds)
{
    using namespace std::chrono;
    // Long beside a loaded machine's scheduling: a call that returns at once
    // is told apart from one that waits for the limit.
    BoundedCalls calls(milliseconds(500));
    auto answer = std::make_shared<int>(0);
    EXPECT_TRUE(calls.Run([answer] { *answer = 42; }));
    EXPECT_EQ(*answer, 42);

    auto letGo = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    const auto start = steady_clock::now();
    EXPECT_FALSE(calls.Run([letGo, ended] {
        for (int i = 0; i < 10000 && !*letGo; ++i) std::this_thread::sleep_for(milliseconds(1));
        *ended = true;
    }));
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, milliseconds(500));
    EXPECT_LT(waited, milliseconds(2500));

    auto started = std::make_shared<std::atomic<bool>>(false);
    const auto again = steady_clock::now();
    EXPECT_FALSE(calls.Run([started] { *started = true; }));
    EXPECT_LT(steady_clock::now() - again, milliseconds(250)) << "no second wait while the first hangs";

    EXPECT_FALSE(*started);

    *letGo = true;
    bool answered = false;
    for (int i = 0; i < 1000 && !answered; ++i) {
        answered = calls.Run([started] { *started = true; });
        if (!answered) std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_TRUE(*ended);
    EXPECT_TRUE(answered) << "it answers again once the hung call has ended";
    EXPECT_TRUE(*started);
}

TEST(AutostartEntryTest, ExecArgumentsAreQuotedForDesktopEntries)
{
    EXPECT_EQ(QuotedExecArgument("/usr/bin/lumora-cli"), "\"/usr/bin/lumora-cli\"");
    EXPECT_EQ(QuotedExecArgument("/opt/my tools/a\"b$c`d\\e%f"), "\"/opt/my tools/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
    // TryExec is a plain value: only the backslash is escaped.
    EXPECT_EQ(EscapedEntryValue("/opt/my tools/a\"b$c`d\\e%f"), "/opt/my tools/a\"b$c`d\\\\e%f");
}

TEST(PathHoldersTest, APathIsUnderAFolderOnlyAtAWholeName)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"/run/gvfs/share", "/run/gvfs/share", true},
        {"/run/gvfs/share/a.txt", "/run/gvfs/share", true},
        {"/run/gvfs/share/sub/b (deleted)", "/run/gvfs/share", true},
        {"/run/gvfs/share2/a.txt", "/run/gvfs/share", false},
        {"/run/gvfs/shar", "/run/gvfs/share", false},
        {"/run/gvfs", "/run/gvfs/share", false},
        {"/anything", "", false},
    };
    for (const auto& [path, folder, under] : cases) {
        EXPECT_EQ(PathIsUnder(path, folder), under) << path << " in " << folder;
    }
}

std::string OwnProgramName()
{
    std::string name = Slurp("/proc/self/comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// The real scan over /proc: our own open file, a child's working directory,
// and nothing for a folder whose name only begins like a held one.
TEST(PathHoldersTest, TheProcScanFindsOpenFilesAndWorkingDirectories)
{
    char pattern[] = "/tmp/lumora-holders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string top = pattern;
    std::filesystem::create_directories(top + "/share/sub");
    std::filesystem::create_directories(top + "/shared");
    std::filesystem::create_directories(top + "/cwd");
    PathHolders& holders = ProcPathHolders();
    PathHolder holder;
    EXPECT_FALSE(holders.FindHolder(top + "/share", holder));

    const int file = open((top + "/share/sub/open.txt").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_TRUE(holders.FindHolder(top + "/share", holder));
    EXPECT_EQ(holder.pid, getpid());
    EXPECT_EQ(holder.program, OwnProgramName());
    EXPECT_FALSE(holders.FindHolder(top + "/shared", holder));
    close(file);
    EXPECT_FALSE(holders.FindHolder(top + "/share", holder));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir((top + "/cwd").c_str()) == 0) pause();
        _exit(1);
    }
    bool found = false;
    for (int i = 0; i < 200 && !found; ++i) {
        found = holders.FindHolder(top + "/cwd", holder);
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(holder.pid, child);
    std::filesystem::remove_all(top);
}

TEST_F(NetworkDrivesTest, ConnectedLetterReadsBackAndLinksToTheMount)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");
    EXPECT_TRUE(IsLinkTo(link('Z'), "/run/fake-gvfs/NAS/public"));
    EXPECT_EQ(drives->DriveType('Z'), kDriveRemote);
    EXPECT_EQ(drives->DriveType('Y'), kDriveNoRootDirectory);
    EXPECT_EQ(drives->DriveType('C'), kDriveNoRootDirectory) << "no letter is a local disk here";
    EXPECT_EQ(Connection('Y'), "(none)");

    char tooSmall[8];
    EXPECT_EQ(drives->GetConnection('Z', tooSmall, sizeof tooSmall), 0);
}

TEST_F(NetworkDrivesTest, CredentialsReachTheCheckAndTheMountButNoFile)
{
    ASSERT_TRUE(Connect('X', "\\\\NAS\\private", "OFFICE\\bob", "s3cret-pw").succeeded);
    ASSERT_EQ(mounts.checks.size(), 1u);
    ASSERT_EQ(mounts.requests.size(), 1u);
    for (const MountRequest& r : {mounts.checks[0], mounts.requests[0]}) {
        EXPECT_EQ(r.domain, "OFFICE");
        EXPECT_EQ(r.user, "bob");
        EXPECT_EQ(r.password, "s3cret-pw");
        EXPECT_TRUE(r.remember);
    }
    const std::string remembered = Slurp(folder + "/config/remembered-drives");
    EXPECT_EQ(remembered, "X\t\\\\NAS\\private\tOFFICE\\bob\n");
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (!file.is_regular_file()) continue;
        EXPECT_EQ(Slurp(file.path()).find("s3cret-pw"), std::string::npos) << "the password is in " << file.path();
    }
    struct stat info {};
    ASSERT_EQ(stat((folder + "/config/remembered-drives").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // No password given counts as an empty one.
    ASSERT_TRUE(drives->Connect('W', "\\\\NAS\\other", {"bob", nullptr}, 0).succeeded);
    EXPECT_EQ(mounts.requests.back().password, "");
    EXPECT_FALSE(mounts.requests.back().remember);
}

TEST_F(NetworkDrivesTest, RefusalsComeWithTheirReasonAndChangeNothing)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    const DriveResult inUse = Connect('Z', "\\\\NAS\\other");
    EXPECT_FALSE(inUse.succeeded);
    EXPECT_STREQ(inUse.reason, "The drive letter is already in use.");
    EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");

    mounts.checkRefusal = "The device has no share of that name.";
    const DriveResult refused = Connect('Y', "\\\\NAS\\missing");
    EXPECT_STREQ(refused.reason, "The device has no share of that name.");
    EXPECT_EQ(mounts.requests.size(), 1u) << "nothing is mounted after a refused check";
    EXPECT_EQ(access(link('Y').c_str(), F_OK), -1);

    EXPECT_FALSE(Connect('V', "\\\\NAS\\a/../b").succeeded);
    EXPECT_FALSE(Connect('@', "\\\\NAS\\public").succeeded);
    EXPECT_EQ(mounts.checks.size(), 2u) << "bad names never reach the network";
}

TEST_F(NetworkDrivesTest, DisconnectUnmountsUnlinksAndForgetsWhenAsked)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(drives->Disconnect('Z', false, true).succeeded);
    EXPECT_EQ(mounts.unmounts, std::vector<std::string>{"smb://NAS/public forced"});
    EXPECT_EQ(access(link('Z').c_str(), F_OK), -1);
    // Kept for later logons: remembered, but not available now.
    EXPECT_EQ(Connection('Z'), "(none)");
    EXPECT_EQ(drives->DriveType('Z'), kDriveRemote);
    EXPECT_TRUE(Table().Remembered().size() == 1);

    ASSERT_TRUE(drives->Disconnect('Z', true, false).succeeded);
    EXPECT_EQ(mounts.unmounts.size(), 1u) << "an unmounted share is not unmounted again";
    EXPECT_EQ(drives->DriveType('Z'), kDriveNoRootDirectory);
    EXPECT_TRUE(Table().Remembered().empty());

    const DriveResult none = drives->Disconnect('Q', true, true);
    EXPECT_FALSE(none.succeeded);
    EXPECT_STREQ(none.reason, "This drive letter has no network connection.");
}

// The records and the mounts agree after every way a drop can fail: the
// share stays with its letter, remembered, and nothing is left half written.
TEST_F(NetworkDrivesTest, ADropWhoseRecordsCannotBeChangedKeepsTheShareAndSaysWhy)
{
    const std::string records = folder + "/config/remembered-drives";
    struct Case {
        const char* what;
        std::function<DriveResult()> drop; // with the fault in place
        std::string reason;
        size_t unmountsTried;
    };
    const Case cases[] = {
        {"a full disk",
         [this] {
             FullDisk full;
             return drives->Disconnect('Z', true, true);
         },
         "Nothing was disconnected. The file " + records + " could not be written: File too large.", 0},
        {"no new file can be made beside the records",
         [&] {
             std::filesystem::create_directories(records + ".new/in-the-way");
             const DriveResult result = drives->Disconnect('Z', true, true);
             std::filesystem::remove_all(records + ".new");
             return result;
         },
         "could not be made: File exists.", 0},
        {"the unmount fails",
         [this] {
             mounts.unmountFailures = 1;
             return drives->Disconnect('Z', true, true);
         },
         "unmount refused", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
        ASSERT_TRUE(Connect('Y', "\\\\NAS\\media").succeeded);
        mounts.unmounts.clear();
        const DriveResult refused = c.drop();
        EXPECT_FALSE(refused.succeeded);
        EXPECT_NE(std::string(refused.reason).find(c.reason), std::string::npos) << refused.reason;
        EXPECT_EQ(mounts.unmounts.size(), c.unmountsTried);
        EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");
        EXPECT_TRUE(IsLinkTo(link('Z'), "/run/fake-gvfs/NAS/public"));
        EXPECT_EQ(Slurp(records), "Z\t\\\\NAS\\public\t\nY\t\\\\NAS\\media\t\n");
        EXPECT_EQ(access((records + ".new").c_str(), F_OK), -1) << "nothing is left half written";

        ASSERT_TRUE(drives->Disconnect('Z', true, true).succeeded) << "once the fault has gone";
        ASSERT_TRUE(drives->Disconnect('Y', true, true).succeeded);
        EXPECT_EQ(Slurp(records), "");
    }

    // A connection whose record cannot be written is undone.
    DriveResult refused{};
    {
        FullDisk full;
        refused = Connect('X', "\\\\NAS\\more");
    }
    EXPECT_NE(std::string(refused.reason).find("could not be recorded"), std::string::npos) << refused.reason;
    EXPECT_EQ(mounts.unmounts.back(), "smb://NAS/more");
    EXPECT_EQ(access(link('X').c_str(), F_OK), -1);
    EXPECT_TRUE(Table().All().empty());
}

// The new records are in place only once the share has gone: when they
// cannot be put there, the share comes back for the letter they still hold,
// and the reason says what was done.
TEST_F(NetworkDrivesTest, ADropWhoseRecordsCannotBeMovedIntoPlaceLeavesTheLetterAsTheMountsAre)
{
    const std::string records = folder + "/config/remembered-drives";
    const std::string session = folder + "/run/session-drives";
    const std::string busy = "The file " + records + " could not be replaced: Device or resource busy.";
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::string reason; // empty: the drop succeeds
        size_t unmountsTried;
        int movesTried;
        bool connectedAfter;
        int flags = kConnectRemember; // how Z was connected
    };
    const Case cases[] = {
        {"the system holds the name for a moment", [this] { moveRefusals = 2; }, "", 1, 3, false},
        {"the move is refused for good", [this] { moveRefusals = -1; },
         "The letter could not be taken off the records, so its share was connected again. " + busy, 1, 4, true},
        {"the move is refused for good and the share does not come back",
         [this] {
             moveRefusals = -1;
             mounts.mountFailures = 1;
         },
         "The share was disconnected and could not be connected again, but its letter is still recorded. " + busy, 1, 4,
         false},
        {"another letter keeps the share mounted",
         [this] {
             ASSERT_TRUE(Connect('G', "\\\\nas\\PUBLIC", "", "", 0).succeeded);
             moveRefusals = -1;
         },
         "Nothing was disconnected. " + busy, 0, 4, true},
        {"the share is not mounted now",
         [this] {
             moveRefusals = -1;
             moveError = EXDEV;
             mounts.mounted.erase("smb://NAS/public"); // as after a new logon
             std::filesystem::remove(link('Z'));
         },
         "Nothing was disconnected. The file " + records + " could not be replaced: Invalid cross-device link.", 0, 1,
         false},
        {"the move is refused for good for a letter of this session only", [this] { moveRefusals = -1; },
         "The letter could not be taken off the records, so its share was connected again. The file " + session +
             " could not be replaced: Device or resource busy.",
         1, 4, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Connect('Z', "\\\\NAS\\public", "OFFICE\\bob", "pw", c.flags).succeeded);
        ASSERT_TRUE(Connect('Y', "\\\\NAS\\media").succeeded);
        const bool remembered = (c.flags & kConnectRemember) != 0;
        const std::string zRecords = remembered ? records : session;
        const std::string before = Slurp(zRecords);
        mounts.unmounts.clear();
        c.fault();
        mounts.requests.clear();
        moves = 0;

        const DriveResult result = drives->Disconnect('Z', true, true);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.succeeded != 0, c.reason.empty());
        EXPECT_EQ(mounts.unmounts.size(), c.unmountsTried);
        EXPECT_EQ(moves, c.movesTried) << "a busy name is tried again a bounded number of times, no other fault";
        EXPECT_EQ(access((records + ".new").c_str(), F_OK), -1) << "nothing is left half written";
        if (c.reason.empty()) {
            EXPECT_EQ(Slurp(records), "Y\t\\\\NAS\\media\t\n");
        } else {
            EXPECT_EQ(Slurp(zRecords), before) << "the letter is still recorded";
            EXPECT_EQ(drives->DriveType('Z'), kDriveRemote);
        }
        // The letter leads to a share exactly when one is mounted for it.
        EXPECT_EQ(Connection('Z'), c.connectedAfter ? "\\\\NAS\\public" : "(none)");
        EXPECT_EQ(IsLinkTo(link('Z'), "/run/fake-gvfs/NAS/public"), c.connectedAfter);
        for (const MountRequest& again : mounts.requests) {
            EXPECT_EQ(again.user, "bob") << "mounted again as the letter's user";
            EXPECT_EQ(again.password, "") << "no password is kept to mount it with";
            EXPECT_EQ(again.remember, remembered) << "remembered for later logons only if it was";
        }

        moveRefusals = 0;
        moveError = EBUSY;
        mounts.mountFailures = 0;
        for (char letter : {'Z', 'Y', 'G'}) drives->Disconnect(letter, true, true);
        ASSERT_TRUE(Table().All().empty());
        mounts.mounted.clear();
    }
}

TEST_F(NetworkDrivesTest, AnUnforcedDropRefusesWhileAProgramHoldsAPathOnTheShare)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(Connect('P', "\\\\NAS\\public2").succeeded);
    holders.held = {{"/run/fake-gvfs/NAS/public2/notes.txt", {4242, "editor"}},
                    {"/run/fake-gvfs/NAS/public", {77, "bash"}}};

    const DriveResult refused = drives->Disconnect('Z', true, false);
    EXPECT_FALSE(refused.succeeded);
    EXPECT_STREQ(refused.reason,
                 "The drive is in use by bash (process 77). Close its files there, or force "
                 "the disconnection.");
    EXPECT_EQ(holders.asked, std::vector<std::string>{"/run/fake-gvfs/NAS/public"});
    EXPECT_TRUE(mounts.unmounts.empty());
    EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");
    EXPECT_TRUE(IsLinkTo(link('Z'), "/run/fake-gvfs/NAS/public"));
    EXPECT_EQ(Table().Remembered().size(), 2u);

    ASSERT_TRUE(drives->Disconnect('Z', true, true).succeeded) << "forced, it goes on";
    EXPECT_EQ(mounts.unmounts, std::vector<std::string>{"smb://NAS/public forced"});
    EXPECT_EQ(Connection('Z'), "(none)");

    // A file in a folder whose name only begins like the share's is not on it.
    holders.held.erase(holders.held.begin());
    ASSERT_TRUE(drives->Disconnect('P', true, false).succeeded);
    EXPECT_EQ(mounts.unmounts.back(), "smb://NAS/public2");
}

// Whatever it is asked, a mount service that does not answer is named as
// the cause, within the lookups' limit, and nothing changes.
TEST_F(NetworkDrivesTest, AHungMountServiceIsNamedAndNothingChanges)
{
    struct Case {
        const char* what;
        bool hung;
        bool stopped;
        const char* connection; // what the letter reads as meanwhile
    };
    const Case cases[] = {
        {"lookups time out", true, false, "(none)"},
        {"the daemon is stopped, lookups come from the cache", false, true, "\\\\NAS\\public"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
        mounts.requests.clear();
        mounts.hung = c.hung;
        mounts.stopped = c.stopped;
        EXPECT_EQ(Connection('Z'), c.connection);
        EXPECT_EQ(drives->DriveType('Z'), kDriveRemote) << "still remembered";
        const DriveResult known = drives->ConnectionKnown('Z');
        EXPECT_EQ(known.succeeded, c.hung ? 0 : 1);
        EXPECT_STREQ(known.reason, c.hung ? "The desktop's file service does not answer." : "");

        for (const DriveResult& refused : {drives->Disconnect('Z', true, true), Connect('Y', "\\\\NAS\\media")}) {
            EXPECT_FALSE(refused.succeeded);
            EXPECT_STREQ(refused.reason, "The desktop's file service does not answer.");
        }
        EXPECT_TRUE(mounts.unmounts.empty());
        EXPECT_TRUE(mounts.requests.empty());
        EXPECT_TRUE(IsLinkTo(link('Z'), "/run/fake-gvfs/NAS/public"));
        EXPECT_EQ(access(link('Y').c_str(), F_OK), -1);
        EXPECT_EQ(Table().All().size(), 1u);

        mounts.hung = false;
        mounts.stopped = false;
        EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");
        EXPECT_TRUE(drives->ConnectionKnown('Z').succeeded);
        ASSERT_TRUE(drives->Disconnect('Z', true, true).succeeded);
        mounts.unmounts.clear();
    }
    EXPECT_TRUE(drives->ConnectionKnown('Q').succeeded) << "a letter without a connection is known to have none";
}

TEST_F(NetworkDrivesTest, AShareOnTwoLettersStaysMountedUntilTheLastGoes)
{
    ASSERT_TRUE(Connect('M', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(Connect('G', "\\\\nas\\PUBLIC", "", "", 0).succeeded);
    // The other letter keeps the mount, so files open on it are no hindrance.
    holders.held = {{"/run/fake-gvfs/NAS/public/readme.txt", {5, "cat"}}};
    ASSERT_TRUE(drives->Disconnect('M', true, false).succeeded);
    EXPECT_TRUE(mounts.unmounts.empty());
    EXPECT_EQ(Connection('G'), "\\\\nas\\PUBLIC");
    ASSERT_TRUE(drives->Disconnect('G', true, true).succeeded);
    EXPECT_EQ(mounts.unmounts.size(), 1u);
}

TEST_F(NetworkDrivesTest, SessionLettersAreNotRememberedAndTheAutostartFollowsTheRemembered)
{
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    EXPECT_TRUE(Table().Remembered().empty());
    EXPECT_EQ(access(autostartFile().c_str(), F_OK), -1);

    ASSERT_TRUE(Connect('R', "\\\\NAS\\public").succeeded);
    const std::string entry = Slurp(autostartFile());
    EXPECT_NE(entry.find("[Desktop Entry]"), std::string::npos);
    EXPECT_NE(entry.find(" drives restore\n"), std::string::npos);
    // Once the companion is gone the entry runs nothing.
    EXPECT_NE(entry.find("\nTryExec=" + CompanionPath() + "\n"), std::string::npos) << entry;

    ASSERT_TRUE(drives->Disconnect('R', true, true).succeeded);
    EXPECT_EQ(access(autostartFile().c_str(), F_OK), -1);
}

// A new login on a runtime folder that outlived the old one: its session
// letters are neither remembered nor connected, so they are no drives now.
TEST_F(NetworkDrivesTest, SessionLettersOfAnEarlierSessionAreGone)
{
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    ASSERT_TRUE(Connect('R', "\\\\NAS\\public").succeeded);
    EXPECT_EQ(drives->DriveType('S'), kDriveRemote);

    mounts.sessionId = "bus-2";
    mounts.mounted.clear();
    EXPECT_EQ(drives->DriveType('S'), kDriveNoRootDirectory);
    EXPECT_EQ(Connection('S'), "(none)");
    EXPECT_EQ(drives->DriveType('R'), kDriveRemote) << "remembered letters stay";
    ASSERT_EQ(Table().All().size(), 1u);

    ASSERT_TRUE(Connect('S', "\\\\NAS\\media", "", "", 0).succeeded) << "the letter is free again";
    ASSERT_TRUE(Connect('T', "\\\\NAS\\temp", "", "", 0).succeeded);
    EXPECT_EQ(Slurp(folder + "/run/session-drives"), "session\tbus-2\nS\t\\\\NAS\\media\t\nT\t\\\\NAS\\temp\t\n");

    // With no session to tell, no session letter can be told to be ours.
    mounts.sessionId = "";
    EXPECT_EQ(drives->DriveType('T'), kDriveNoRootDirectory);
    mounts.sessionId = "bus-2";
    EXPECT_EQ(drives->DriveType('T'), kDriveRemote);
}

// Finding the session loads GIO: a table without session letters is read
// without it, whether its session file is missing or holds no letter.
TEST_F(NetworkDrivesTest, ATableWithoutSessionLettersIsReadWithoutAskingForTheSession)
{
    ASSERT_TRUE(Connect('R', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    ASSERT_TRUE(drives->Disconnect('S', false, true).succeeded);
    ASSERT_EQ(Slurp(folder + "/run/session-drives"), "session\tbus-1\n");
    for (bool fileThere : {true, false}) {
        if (!fileThere) std::filesystem::remove(folder + "/run/session-drives");
        mounts.sessionAsks = 0;
        EXPECT_EQ(Table().All().size(), 1u);
        EXPECT_EQ(drives->DriveType('S'), kDriveNoRootDirectory);
        EXPECT_EQ(mounts.sessionAsks, 0) << (fileThere ? "no letters in the file" : "no file");
    }
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    mounts.sessionAsks = 0;
    EXPECT_EQ(drives->DriveType('S'), kDriveRemote);
    EXPECT_GT(mounts.sessionAsks, 0) << "a session letter counts only in its session";
}

TEST_F(NetworkDrivesTest, RestoreRetriesABoundedNumberOfTimesWithoutAPassword)
{
    ASSERT_TRUE(Connect('R', "\\\\NAS\\public", "bob", "pw").succeeded);
    ASSERT_TRUE(Connect('Q', "\\\\NAS\\media", "", "").succeeded);
    mounts.mounted.clear(); // a new logon: nothing is mounted
    mounts.requests.clear();
    mounts.checks.clear();
    std::filesystem::remove(link('R'));
    std::filesystem::remove(link('Q'));

    mounts.mountFailures = 2;
    EXPECT_EQ(drives->RestoreRemembered(3, 0), 0);
    EXPECT_EQ(Connection('R'), "\\\\NAS\\public");
    EXPECT_EQ(Connection('Q'), "\\\\NAS\\media");
    EXPECT_TRUE(IsLinkTo(link('R'), "/run/fake-gvfs/NAS/public"));
    EXPECT_EQ(mounts.requests.size(), 4u);
    EXPECT_EQ(mounts.requests[0].user, "bob");
    EXPECT_EQ(mounts.requests[0].password, "");
    EXPECT_TRUE(mounts.checks.empty());

    mounts.mounted.clear();
    mounts.mountFailures = 100;
    EXPECT_EQ(drives->RestoreRemembered(3, 0), 2);
    EXPECT_EQ(mounts.mountFailures, 100 - 6);
}

int promptCalls = 0;
int PromptForBob(const char*, char* user, char* password)
{
    ++promptCalls;
    std::snprintf(user, 17, "%s", "OFFICE\\bob");
    std::snprintf(password, 17, "%s", "typed");
    return 1;
}

TEST_F(NetworkDrivesTest, AnInteractiveConnectionAsksOnceWhenRefused)
{
    drives->SetCredentialPrompt(PromptForBob);
    mounts.mountFailures = 1;
    ASSERT_TRUE(Connect('I', "\\\\NAS\\private", "", "", kConnectInteractive).succeeded);
    EXPECT_EQ(promptCalls, 1);
    EXPECT_EQ(mounts.requests.back().user, "bob");
    EXPECT_EQ(mounts.requests.back().password, "typed");

    mounts.mountFailures = 1;
    EXPECT_FALSE(Connect('J', "\\\\NAS\\private", "", "", 0).succeeded) << "not interactive: no prompt";
    EXPECT_EQ(promptCalls, 1);
}

TEST_F(NetworkDrivesTest, DamagedTableLinesAreIgnored)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    std::ofstream(folder + "/config/remembered-drives", std::ios::app) << "garbage\n"
                                                                       << "z\t\\\\NAS\\lower\t\n"
                                                                       << "Y\t\\\\NAS\\a/b\t\n"
                                                                       << "X\t//NAS/share\t\n"
                                                                       << "W\t\\\\NAS\\caf\xe9\t\n"
                                                                       << "V\t\\\\NAS\\\xed\xa0\x80\t\n"
                                                                       << "U\t\\\\NAS\\B\xc3\xbc"
                                                                          "cher\t\n";
    EXPECT_EQ(Table().All().size(), 2u) << "a share name in UTF-8 is kept, one in no encoding is not";
    EXPECT_EQ(Connection('Z'), "\\\\NAS\\public");
    EXPECT_EQ(drives->DriveType('W'), kDriveNoRootDirectory);

    // A share name GIO would take for no text never reaches it.
    mounts.mounted.clear();
    mounts.requests.clear();
    EXPECT_EQ(drives->RestoreRemembered(1, 0), 0);
    std::vector<std::string> restored;
    for (const MountRequest& request : mounts.requests) restored.push_back(request.path.share);
    EXPECT_EQ(restored, (std::vector<std::string>{"public",
                                                  "B\xc3\xbc"
                                                  "cher"}));
}

// A FIFO at a record's name would keep its reader waiting for a writer for
// ever: anything there that is not a file holds no letters, and is replaced
// by the next letter recorded.
TEST_F(NetworkDrivesTest, ARecordThatIsNoFileIsReadAsNoLettersWithoutWaiting)
{
    for (const char* name : {"/config/remembered-drives", "/run/session-drives"}) {
        SCOPED_TRACE(name);
        const std::string record = folder + name;
        const bool remembered = std::string(name).find("remembered") != std::string::npos;
        ASSERT_TRUE(Connect('R', "\\\\NAS\\public").succeeded);
        ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
        std::filesystem::remove(record);
        ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);

        auto letters = std::async(std::launch::async, [this] { return Table().All(); });
        if (letters.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // A writer lets the blocked reader go, so that the test ends.
            const int writer = open(record.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
            FAIL() << "reading the records waits on the FIFO";
        }
        const std::vector<LetterEntry> read = letters.get();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].letter, remembered ? 'S' : 'R');

        ASSERT_TRUE(Connect('T', "\\\\NAS\\temp", "", "", remembered ? kConnectRemember : 0).succeeded);
        struct stat info {};
        ASSERT_EQ(lstat(record.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(Table().All().size(), 2u);

        for (char letter : {'R', 'S', 'T'}) drives->Disconnect(letter, true, true);
        mounts.mounted.clear();
    }
}

TEST_F(NetworkDrivesTest, ALinkNeverReplacesAFileInItsPlace)
{
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/Network Drives/K"));
    const DriveResult result = Connect('K', "\\\\NAS\\public");
    EXPECT_FALSE(result.succeeded);
    EXPECT_NE(std::string(result.reason).find("is in the way"), std::string::npos);
    EXPECT_EQ(mounts.unmounts, std::vector<std::string>{"smb://NAS/public"}) << "no mount is left behind";
}

TEST_F(NetworkDrivesTest, AFolderOfAnotherUserOrOpenToOthersIsRefused)
{
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool linked; // the records' folder is a link of ours to it
        const char* reason;
    };
    const Case cases[] = {
        {"open to all", geteuid(), 0777, false, "can be reached by other users (mode 0777); it is not used."},
        {"readable by the group", geteuid(), 0750, false, "can be reached by other users (mode 0750)"},
        {"another user's", 12345, 0700, false, "belongs to another user (uid 12345); it is not used."},
        {"linked, open to all", geteuid(), 0777, true, "can be reached by other users (mode 0777)"},
        {"linked, another user's", 12345, 0700, true, "belongs to another user (uid 12345)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != geteuid() && geteuid() != 0) {
            std::printf("skipped \"%s\": only root can give a folder away\n", c.what);
            continue;
        }
        for (const char* sub : {"/run", "/config"}) {
            const std::string records = folder + sub;
            const std::string made = c.linked ? records + ".elsewhere" : records;
            std::filesystem::remove_all(records);
            std::filesystem::remove_all(made);
            ASSERT_EQ(mkdir(made.c_str(), 0700), 0);
            ASSERT_EQ(chmod(made.c_str(), c.mode), 0);
            ASSERT_EQ(chown(made.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
            if (c.linked) {
                ASSERT_EQ(symlink(made.c_str(), records.c_str()), 0);
            }
        }
        mounts.unmounts.clear();
        for (int flags : {int{kConnectRemember}, 0}) {
            const DriveResult refused = Connect('Z', "\\\\NAS\\public", "", "", flags);
            EXPECT_FALSE(refused.succeeded);
            EXPECT_NE(std::string(refused.reason).find(c.reason), std::string::npos) << refused.reason;
            EXPECT_EQ(access(link('Z').c_str(), F_OK), -1);
        }
        EXPECT_EQ(mounts.unmounts.size(), 2u) << "no mount is left behind";
        EXPECT_EQ(access((folder + "/config/remembered-drives").c_str(), F_OK), -1);
        EXPECT_EQ(access((folder + "/run/session-drives").c_str(), F_OK), -1);

        // What such a folder holds is not taken for ours either.
        std::ofstream(folder + "/config/remembered-drives") << "Q\t\\\\evil\\share\t\n";
        EXPECT_TRUE(Table().All().empty());
        EXPECT_EQ(drives->DriveType('Q'), kDriveNoRootDirectory);
    }
}

// A records' folder that is a link of ours to a private folder of ours (a
// runtime folder moved elsewhere) is used as the folder itself.
TEST_F(NetworkDrivesTest, AFolderThatIsALinkOfOursToAPrivateFolderOfOursIsUsed)
{
    for (const char* sub : {"/run", "/config"}) {
        const std::string records = folder + sub;
        std::filesystem::remove_all(records);
        ASSERT_EQ(mkdir((records + ".elsewhere").c_str(), 0700), 0);
        ASSERT_EQ(symlink((records + ".elsewhere").c_str(), records.c_str()), 0);
    }
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    EXPECT_EQ(Slurp(folder + "/config.elsewhere/remembered-drives"), "Z\t\\\\NAS\\public\t\n");
    EXPECT_EQ(Slurp(folder + "/run.elsewhere/session-drives"), "session\tbus-1\nS\t\\\\NAS\\scratch\t\n");
}

TEST_F(NetworkDrivesTest, ALinkPlantedAtTheRewriteNameIsNotFollowed)
{
    ASSERT_TRUE(Connect('Z', "\\\\NAS\\public").succeeded);
    ASSERT_TRUE(Connect('S', "\\\\NAS\\scratch", "", "", 0).succeeded);
    const std::string victim = folder + "/victim.txt";
    std::ofstream(victim) << "keep me\n";
    for (const char* file : {"/config/remembered-drives", "/run/session-drives"}) {
        ASSERT_EQ(symlink(victim.c_str(), (folder + file + ".new").c_str()), 0);
    }
    ASSERT_TRUE(Connect('Y', "\\\\NAS\\media").succeeded);
    ASSERT_TRUE(Connect('T', "\\\\NAS\\temp", "", "", 0).succeeded);
    EXPECT_EQ(Slurp(victim), "keep me\n");
    EXPECT_EQ(Slurp(folder + "/config/remembered-drives"), "Z\t\\\\NAS\\public\t\nY\t\\\\NAS\\media\t\n");
    EXPECT_EQ(Slurp(folder + "/run/session-drives"), "session\tbus-1\nS\t\\\\NAS\\scratch\t\nT\t\\\\NAS\\temp\t\n");

    ASSERT_EQ(symlink(victim.c_str(), (autostartFile() + ".new").c_str()), 0);
    ASSERT_TRUE(drives->Disconnect('Z', true, true).succeeded);
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/config/remembered-drives.new").c_str()), 0);
    ASSERT_TRUE(Connect('X', "\\\\NAS\\more").succeeded);
    EXPECT_EQ(Slurp(victim), "keep me\n");
    EXPECT_NE(Slurp(autostartFile()).find(" drives restore\n"), std::string::npos);
}

} // namespace
