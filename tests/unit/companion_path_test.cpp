#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/linux/autostart_entry.h"
#include "platform/linux/user_folders.h"

namespace {

// A folder tree with executables where the table of cases puts them, one
// fresh tree per case.
class CompanionPathTest : public ::testing::Test {
protected:
    void MakeTree()
    {
        char pattern[] = "/tmp/lumora-companion-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
    }
    void RemoveTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(top, ignored);
    }

    void Executable(const std::string& path)
    {
        const std::string file = top + path;
        ASSERT_TRUE(MakeFolders(file.substr(0, file.rfind('/'))));
        std::ofstream(file) << "#!/bin/sh\n";
        ASSERT_EQ(chmod(file.c_str(), 0755), 0);
    }

    std::string top;
};

} // namespace

// The autostart entry must keep naming a companion that runs at the next
// login: the installed one when the programs are installed.
TEST_F(CompanionPathTest, TheCompanionBesideTheProgramInstalledOrInTheBuildTree)
{
    struct Case {
        const char* program;
        const char* companion; // nullptr: none there
        const char* expected;  // under top, or a bare name
    };
    const Case cases[] = {
        {"/usr/bin/lumora", "/usr/bin/lumora-cli", "/usr/bin/lumora-cli"},
        {"/usr/bin/lumora-cli", "/usr/bin/lumora-cli", "/usr/bin/lumora-cli"},
        {"/build/ui/qt/lumora", "/build/tools/cli/lumora-cli", "/build/ui/qt/../../tools/cli/lumora-cli"},
        {"/build/tools/cli/lumora-cli", "/build/tools/cli/lumora-cli", "/build/tools/cli/lumora-cli"},
        {"/opt/other/lumora", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        MakeTree();
        Executable(c.program);
        if (c.companion != nullptr) Executable(c.companion);
        const std::string expected = c.expected != nullptr ? top + c.expected : "lumora-cli";
        EXPECT_EQ(CompanionPathFor(top + c.program), expected) << c.program;
        RemoveTree();
    }
}
