#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/browser_module.h"
#include "platform/linux/gio_mount_module.h"
#include "platform/linux/keyring_module.h"
#include "platform/linux/loadable_mount_backend.h"
#include "platform/linux/loadable_program_launcher.h"
#include "platform/linux/loadable_secret_store.h"
#include "platform/linux/module_loader.h"

namespace {

std::string SharedLibraryOfLibc()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&strlen), &info);
    return info.dli_fname != nullptr ? info.dli_fname : "";
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

class ModuleStandIns : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("module-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        notALibrary = (folder / "lumora-gio-mounts.so").string();
        std::ofstream(notALibrary) << "not a shared object\n";
        missing = (folder / "nowhere" / "lumora-gio-mounts.so").string();
        libc = SharedLibraryOfLibc();
        ASSERT_FALSE(libc.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    struct Case {
        std::vector<std::string> candidates;
        std::string reasonHas;
    };
    std::vector<Case> Unloadable() const
    {
        return {
            {{}, "has no known place"},
            {{missing}, missing + " is missing"},
            {{notALibrary}, notALibrary},
            {{missing, notALibrary}, notALibrary},
            // A shared object without the entry point of this version.
            {{libc}, libc + " is not a module of this version"},
        };
    }

    std::filesystem::path folder;
    std::string notALibrary, missing, libc;
};

TEST_F(ModuleStandIns, MountsFailWithTheReasonLookupsGetNoAnswerAndTheNextCallTriesAgain)
{
    const std::string prefix = "The GVfs mount support could not be loaded: ";
    for (const Case& c : Unloadable()) {
        const auto mounts = LoadableMountBackend(c.candidates);
        for (int attempt = 0; attempt < 2; ++attempt) {
            MountRequest request;
            request.path = {"NAS", "public"};
            std::string localPath = "untouched";
            const DriveResult mounted = mounts->Mount(request, localPath);
            EXPECT_FALSE(mounted.succeeded);
            EXPECT_TRUE(StartsWith(mounted.reason, prefix)) << mounted.reason;
            EXPECT_NE(std::string(mounted.reason).find(c.reasonHas), std::string::npos) << mounted.reason;
            const DriveResult unmounted = mounts->Unmount(request.path, false);
            EXPECT_FALSE(unmounted.succeeded);
            EXPECT_TRUE(StartsWith(unmounted.reason, prefix)) << unmounted.reason;
            EXPECT_EQ(mounts->FindMount(request.path, localPath), MountBackend::kNoAnswer);
            const DriveResult noAnswer = mounts->NoAnswer();
            EXPECT_TRUE(StartsWith(noAnswer.reason, prefix)) << noAnswer.reason;
            EXPECT_NE(std::string(noAnswer.reason).find(c.reasonHas), std::string::npos) << noAnswer.reason;
            EXPECT_EQ(mounts->SessionId(), "");
        }
    }
}

TEST_F(ModuleStandIns, SecretsFailWithTheReasonAndNoSecretIsLeftInTheBuffer)
{
    for (const Case& c : Unloadable()) {
        const auto secrets = LoadableSecretStore(c.candidates);
        for (int attempt = 0; attempt < 2; ++attempt) {
            char secret[17] = "stale";
            const SecretOutcome outcomes[] = {secrets->Lookup("admin-password", secret, sizeof secret),
                                              secrets->Store("admin-password", "pw"), secrets->Clear("admin-password")};
            EXPECT_STREQ(secret, "");
            for (const SecretOutcome& outcome : outcomes) {
                EXPECT_EQ(outcome.status, SecretStatus::Failed);
                EXPECT_TRUE(StartsWith(outcome.reason, "the keyring client could not be loaded: ")) << outcome.reason;
                EXPECT_NE(std::string(outcome.reason).find(c.reasonHas), std::string::npos) << outcome.reason;
            }
        }
    }
}

TEST_F(ModuleStandIns, WithoutItsModuleThereIsNoDefaultBrowser)
{
    for (const Case& c : Unloadable()) {
        EXPECT_EQ(LoadableProgramLauncher(c.candidates)->StartDefaultBrowser("http://192.0.2.1/"), 0) << c.reasonHas;
    }
}

TEST_F(ModuleStandIns, EachModuleTheBuildMadeOpensAtItsEntryPointFromTheFirstPlaceThatHasIt)
{
    struct Module {
        const char* file;
        const char* name;
        const char* entryPoint;
    } modules[] = {
        {LUMORA_GIO_MOUNTS_MODULE, kGioMountsModuleName, kGioMountsEntryPoint},
        {LUMORA_KEYRING_MODULE, kKeyringModuleName, kKeyringEntryPoint},
        {LUMORA_BROWSER_MODULE, kBrowserModuleName, kBrowserEntryPoint},
    };
    for (const Module& m : modules) {
        EXPECT_EQ(std::filesystem::path(m.file).filename(), m.name);
        // Each hands out its one object, built on the first call.
        ModuleFunction<void* (*)()> module({missing, m.file, notALibrary}, m.name, m.entryPoint);
        std::string why;
        void* object = module.Object(why);
        ASSERT_NE(object, nullptr) << m.file << ": " << why;
        EXPECT_EQ(module.Object(why), object) << m.file;
    }
}

} // namespace
