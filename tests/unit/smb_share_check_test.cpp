#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/missing_packages.h"
#include "platform/linux/module_path.h"
#include "platform/linux/smb_share_check.h"

namespace {

const std::string kModule = "lumora-smb-check.so";

TEST(ModulePlaces, InstalledBesideTheExecutablesAndTheBuildTreeOnlyForItsOwnPrograms)
{
    const ModulePlaces places{"../lib/x86_64-linux-gnu/varnel-lumora", "/work/b", "/work/b/platform/modules"};
    struct Case {
        const char* executable;
        std::vector<std::string> expected;
    } cases[] = {
        {"/usr/bin/lumora", {"/usr/lib/x86_64-linux-gnu/varnel-lumora/" + kModule}},
        {"/work/b/ui/qt/lumora",
         {"/work/b/ui/lib/x86_64-linux-gnu/varnel-lumora/" + kModule, "/work/b/platform/modules/" + kModule}},
        // A folder whose name only begins like the build tree's is not in it.
        {"/work/b2/ui/qt/lumora", {"/work/b2/ui/lib/x86_64-linux-gnu/varnel-lumora/" + kModule}},
        {"/work/b", {"/lib/x86_64-linux-gnu/varnel-lumora/" + kModule}},
        {"/lumora", {"/lib/x86_64-linux-gnu/varnel-lumora/" + kModule}},
        {"", {}},
        {"relative/lumora", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ModuleCandidates(c.executable, places, kModule), c.expected) << c.executable;

    const ModulePlaces noTree{"../lib/varnel-lumora", "", ""};
    EXPECT_EQ(ModuleCandidates("/work/b/ui/qt/lumora", noTree, kModule),
              std::vector<std::string>{"/work/b/ui/lib/varnel-lumora/" + kModule});
}

TEST(ModulePlaces, AProgramOfThisBuildTreeFindsTheModuleTheBuildMade)
{
    const std::string executable = RunningExecutable();
    ASSERT_FALSE(executable.empty());
    const std::vector<std::string> candidates = ModuleCandidates(executable, BuiltModulePlaces(), kModule);
    ASSERT_EQ(candidates.size(), 2u) << executable;
    EXPECT_TRUE(std::filesystem::equivalent(candidates.back(), LUMORA_SMB_CHECK_MODULE)) << candidates.back();
}

MountRequest GuestRequest(const char* host)
{
    MountRequest request;
    request.path = {host, "public"};
    return request;
}

std::string SharedLibraryOfLibc()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&strlen), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

class UnloadableModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("smb-check-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        notALibrary = (folder / kModule).string();
        std::ofstream(notALibrary) << "not a shared object\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string notALibrary;
};

TEST_F(UnloadableModule, AConnectionFailsWithTheReasonAndTheNextCheckTriesAgain)
{
    const std::string missing = (folder / "nowhere" / kModule).string();
    const std::string libc = SharedLibraryOfLibc();
    ASSERT_FALSE(libc.empty());
    struct Case {
        std::vector<std::string> candidates;
        std::string reasonHas;
    } cases[] = {
        {{}, "has no known place"},
        {{missing}, missing + " is missing"},
        {{notALibrary}, notALibrary},
        {{missing, notALibrary}, notALibrary},
        // A shared object without the entry point of this version.
        {{libc}, libc + " is not a module of this version"},
    };
    for (const Case& c : cases) {
        const auto check = LoadableSmbCheck(c.candidates);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const DriveResult result = check->Check(GuestRequest("127.0.0.1"));
            EXPECT_FALSE(result.succeeded);
            const std::string reason = result.reason;
            EXPECT_EQ(reason.rfind("The SMB client could not be loaded: ", 0), 0u) << reason;
            EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
        }
    }
}

// The SMB client library is only recommended. Without it (here: a packages
// root that lacks it) a module that cannot be opened names the package to
// install; with it the loader's own reason stays; a module that opens is
// never second-guessed.
TEST_F(UnloadableModule, WithoutTheSmbClientLibraryTheReasonNamesItsPackage)
{
    const std::string packagesRoot = (folder / "root").string();
    const char* const needsThePackage = "Network shares need the SMB client library: install the package libsmbclient.";
    for (const std::string& candidate : {(folder / "nowhere" / kModule).string(), notALibrary}) {
        EXPECT_STREQ(LoadableSmbCheck({candidate}, packagesRoot)->Check(GuestRequest("127.0.0.1")).reason,
                     needsThePackage)
            << candidate;
    }
    MountRequest refused = GuestRequest("NAS-OFFICE");
    refused.path.share = std::to_string(EACCES);
    EXPECT_STREQ(LoadableSmbCheck({LUMORA_FAKE_SMB_CHECK_MODULE}, packagesRoot)->Check(refused).reason,
                 "The user name or password is incorrect, or the user may not use this share.");

    const std::filesystem::path library = packagesRoot + kSmbClientLibrary.path;
    std::filesystem::create_directories(library.parent_path());
    std::ofstream(library) << "the library\n";
    const std::string reason = LoadableSmbCheck({notALibrary}, packagesRoot)->Check(GuestRequest("127.0.0.1")).reason;
    EXPECT_EQ(reason.rfind("The SMB client could not be loaded: " + notALibrary, 0), 0u) << reason;
}

bool SomethingListensOnLoopback(uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

TEST_F(UnloadableModule, TheFirstModuleThatIsThereIsOpenedAndAsksTheServer)
{
    if (SomethingListensOnLoopback(445) || SomethingListensOnLoopback(139))
        GTEST_SKIP() << "a file server listens on this machine's loopback";
    const std::string missing = (folder / "nowhere" / kModule).string();
    const auto check = LoadableSmbCheck({missing, LUMORA_SMB_CHECK_MODULE, notALibrary});
    // Loopback only: the refusal comes from the module's SMB client.
    const DriveResult result = check->Check(GuestRequest("127.0.0.1"));
    EXPECT_FALSE(result.succeeded);
    EXPECT_STREQ(result.reason, "The device cannot be reached for file sharing.");
}

// The SMB client's errno, read as the user is told it. An invalid argument
// for a name is a name that could not be found; for a dotted address it is
// what it says.
TEST(SmbRefusals, EachErrnoIsToldAsTheUserCanActOnIt)
{
    const auto check = LoadableSmbCheck({LUMORA_FAKE_SMB_CHECK_MODULE});
    struct Case {
        const char* host;
        int error;
        const char* reason;
    } cases[] = {
        {"NAS-OFFICE", EINVAL, "The name NAS-OFFICE is not known on this network."},
        {"nas-office.example", EINVAL, "The name nas-office.example is not known on this network."},
        {"192.168.0.32", EINVAL, "The share cannot be used: Invalid argument."},
        {"NAS-OFFICE", EACCES, "The user name or password is incorrect, or the user may not use this share."},
        {"NAS-OFFICE", ENOENT, "The device has no share of that name."},
        {"192.168.0.32", ETIMEDOUT, "The device cannot be reached for file sharing."},
        {"NAS-OFFICE", 0, "The SMB client could not be started."},
    };
    for (const Case& c : cases) {
        MountRequest request;
        request.path = {c.host, std::to_string(c.error)};
        const DriveResult result = check->Check(request);
        EXPECT_FALSE(result.succeeded) << c.host << " " << c.error;
        EXPECT_STREQ(result.reason, c.reason) << c.host << " " << c.error;
    }
}

} // namespace
