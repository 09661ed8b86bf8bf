// The setup program's PATH entry: added once, and taken off so that PATH is
// as it was, whatever else it holds.

#include <gtest/gtest.h>

#include <string>

#include "tools/win32-path/path_entries.h"

namespace {

const std::wstring kFolder = L"C:\\Program Files\\Varnel Lumora Utility\\bin";

std::string Narrow(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

// Whatever PATH was, adding and then taking off the folder gives it back
// byte for byte, and the folder is a whole element in between.
TEST(PathEntriesTest, AddingAndTakingOffGivesThePathBack)
{
    const std::wstring longPath = [] {
        std::wstring path = L"%SystemRoot%\\system32;%SystemRoot%";
        while (path.size() < 1500) path += L";C:\\Tools\\Some Long Vendor Name\\Version 12.3.4\\bin";
        return path;
    }();
    const struct {
        const wchar_t* name;
        std::wstring before;
        std::wstring added;
    } cases[] = {
        {L"empty", L"", kFolder},
        {L"one folder", L"C:\\Windows", L"C:\\Windows;" + kFolder},
        {L"trailing semicolon", L"C:\\Windows;", L"C:\\Windows;" + kFolder + L";"},
        {L"only a semicolon", L";", L";" + kFolder + L";"},
        {L"empty elements", L"C:\\A;;C:\\B", L"C:\\A;;C:\\B;" + kFolder},
        {L"longer than 1024", longPath, longPath + L";" + kFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        bool added = false;
        const std::wstring with = PathWithFolder(c.before, kFolder, added);
        EXPECT_TRUE(added);
        EXPECT_EQ(with, c.added);
        bool removed = false;
        EXPECT_EQ(PathWithoutFolder(with, kFolder, removed), c.before);
        EXPECT_TRUE(removed);
    }
}

// A folder Windows takes for the same is not added twice, and is not taken
// off for one that merely contains its name.
TEST(PathEntriesTest, TheFolderIsMatchedAsWindowsComparesFolders)
{
    const struct {
        std::wstring path;
        bool present;
    } cases[] = {
        {L"C:\\Windows;" + kFolder, true},
        {kFolder + L";C:\\Windows", true},
        {L"C:\\Windows;c:\\program files\\VARNEL LUMORA UTILITY\\BIN", true},
        {L"C:\\Windows;" + kFolder + L"\\", true},
        {L"C:\\Windows;" + kFolder + L"\\\\;", true},
        {L"C:\\Windows;" + kFolder + L"2", false},
        {L"C:\\Windows;D:" + kFolder.substr(2), false},
        {L"C:\\Windows;" + kFolder + L"\\tools", false},
        {L"C:\\Windows", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        bool added = false;
        const std::wstring with = PathWithFolder(c.path, kFolder, added);
        EXPECT_EQ(added, !c.present);
        if (c.present) {
            EXPECT_EQ(with, c.path);
        }
        bool removed = false;
        PathWithoutFolder(c.path, kFolder, removed);
        EXPECT_EQ(removed, c.present);
    }
}

// Taking off touches only the one element and one separator beside it;
// with the folder there twice (the user added it once more), the last one
// goes, which is where the setup put it.
TEST(PathEntriesTest, TakingOffRemovesOnlyTheLastMatchingElement)
{
    const struct {
        std::wstring path;
        std::wstring after;
    } cases[] = {
        {kFolder, L""},
        {kFolder + L";C:\\B", L"C:\\B"},
        {L"C:\\A;" + kFolder + L";C:\\B", L"C:\\A;C:\\B"},
        {L"C:\\A;;" + kFolder + L";;C:\\B;", L"C:\\A;;;C:\\B;"},
        {kFolder + L";C:\\A;" + kFolder, kFolder + L";C:\\A"},
        {L"C:\\A;C:\\B", L"C:\\A;C:\\B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        bool removed = false;
        EXPECT_EQ(PathWithoutFolder(c.path, kFolder, removed), c.after);
    }
}

} // namespace
