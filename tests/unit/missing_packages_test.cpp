#include "platform/linux/missing_packages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

void Touch(const std::filesystem::path& root, const char* path)
{
    const std::filesystem::path file = root / std::filesystem::path(path).relative_path();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file).put('\n');
}

// Where a file a package installs is missing, that package is named, the
// first one missing in the order asked.
TEST(MissingPackagesTest, TheFirstMissingFileNamesItsPackage)
{
    char pattern[] = "/tmp/lumora-packages-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root = pattern;
    EXPECT_EQ(MissingPackage({kGvfsClient, kGvfsSmbBackend}, root), "gvfs");
    Touch(root, kGvfsClient.path);
    EXPECT_EQ(MissingPackage({kGvfsClient, kGvfsSmbBackend}, root), "gvfs-backends");
    Touch(root, kGvfsSmbBackend.path);
    EXPECT_EQ(MissingPackage({kGvfsClient, kGvfsSmbBackend}, root), "");
    EXPECT_EQ(MissingPackage({kGvfsFuseDaemon}, root), "gvfs-fuse");
    EXPECT_EQ(MissingPackage({kSecretService}, root), "gnome-keyring");
    EXPECT_EQ(MissingPackage({kSmbClientLibrary}, root), "libsmbclient");
    std::filesystem::remove_all(root);
}

// The test machine has every recommended package: each file is where its
// package puts it.
TEST(MissingPackagesTest, EveryFileIsWhereItsPackageInstallsIt)
{
    EXPECT_EQ(MissingPackage({kGvfsClient, kGvfsSmbBackend, kGvfsFuseDaemon, kSecretService, kSmbClientLibrary}), "");
}

} // namespace
