/*
 * Maintains one symbolic link per drive letter in a folder, replacing or removing only what is
 * itself a link, so that a user's own file or folder under a letter's name survives.
 */
#include "platform/linux/letter_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/user_folders.h"

namespace {

bool IsLink(const std::string& path)
{
    struct stat info {};
    // lstat looks at the link itself, so one whose target is gone still counts and can be replaced
    // or removed.
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

LetterLinks::LetterLinks(std::string folder) : folder_(std::move(folder)) {}

LetterLinks LetterLinks::ForCurrentUser()
{
    return LetterLinks(HomeFolder() + "/Network Drives");
}

std::string LetterLinks::PathOf(char letter) const
{
    return folder_ + "/" + std::string(1, letter);
}

bool LetterLinks::Link(char letter, const std::string& target, std::string& reason)
{
    const std::string path = PathOf(letter);
    if (!MakeFolders(folder_)) {
        reason = "The folder " + folder_ + " could not be made.";
        return false;
    }
    if (Exists(path) && !IsLink(path)) {
        reason = path + " is in the way.";
        return false;
    }
    // Make the new link beside the old one and move it into place.
    const std::string temporary = path + ".new";
    // symlink fails on an existing name, so a leftover from an interrupted run has to go first.
    // The rename then swaps the link in one step, and a failure leaves the old link in place.
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        reason = "The link " + path + " could not be made.";
        return false;
    }
    return true;
}

void LetterLinks::Unlink(char letter)
{
    const std::string path = PathOf(letter);
    if (IsLink(path)) unlink(path.c_str());
}
