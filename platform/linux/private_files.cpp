#include "platform/linux/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/linux/user_folders.h"

namespace {

// The mask takes off the file type: a folder's 040755 becomes "0755".
std::string ModeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// 0, or the error of the write that failed.
int WriteAll(int file, const std::string& contents)
{
    size_t written = 0;
    while (written < contents.size()) {
        // A write may take less than it was given, so each round continues after the bytes already
        // taken: with 4 of 10 written, the next call gets the other 6.
        const ssize_t n = write(file, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // No progress and no error would keep the loop turning for ever.
        if (n == 0) return EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// The name lies in the target's own folder, so the rename stays on one file system and swaps the
// file in one step.
std::string TemporaryOf(const std::string& file)
{
    return file + ".new";
}

constexpr int kMoveAttempts = 4;
constexpr auto kMovePause = std::chrono::milliseconds(25);

// 0, or the error of the read that failed.
int ReadAll(int file, std::string& contents)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(file, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

bool CheckPrivateFolder(const std::string& folder, std::string& reason)
{
    struct stat link {};
    struct stat info {};
    // lstat describes the name itself and stat what it leads to; both owners are compared below.
    if (lstat(folder.c_str(), &link) != 0 || stat(folder.c_str(), &info) != 0) {
        reason = "The folder " + folder + " cannot be used: " + std::strerror(errno) + ".";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = folder + " is not a folder.";
        return false;
    }
    // A link of our own to a folder of our own is fine; anyone else's is not.
    if (link.st_uid != geteuid() || info.st_uid != geteuid()) {
        reason = "The folder " + folder + " belongs to another user (uid " +
                 std::to_string(link.st_uid != geteuid() ? link.st_uid : info.st_uid) + "); it is not used.";
        return false;
    }
    // Any right for group or others refuses the folder: 0750 & 077 leaves 050, while 0700 leaves
    // 0.
    if ((info.st_mode & 077) != 0) {
        reason = "The folder " + folder + " can be reached by other users (mode " + ModeText(info.st_mode) +
                 "); it is not used.";
        return false;
    }
    return true;
}

bool MakePrivateFolder(const std::string& folder, std::string& reason)
{
    if (!MakeFolders(folder)) {
        reason = "The folder " + folder + " could not be made.";
        return false;
    }
    return CheckPrivateFolder(folder, reason);
}

bool ReplaceFile(const std::string& file, const std::string& contents, std::string& reason)
{
    return StageReplacement(file, contents, reason) && CommitReplacement(file, reason);
}

bool StageReplacement(const std::string& file, const std::string& contents, std::string& reason)
{
    const std::string temporary = TemporaryOf(file);
    // A leftover of an earlier run, or a link someone planted: the name goes,
    // whatever it points at stays as it is.
    unlink(temporary.c_str());
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        reason = "The file " + temporary + " could not be made: " + std::strerror(errno) + ".";
        return false;
    }
    // A full disk may show itself only when the data goes to it.
    int error = WriteAll(out, contents);
    // The first error is kept, and the file is closed whatever happened before.
    if (error == 0 && fsync(out) != 0) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        reason = "The file " + file + " could not be written: " + std::strerror(error) + ".";
        return false;
    }
    return true;
}

int RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool CommitReplacement(const std::string& file, std::string& reason, const FileMove& move)
{
    const std::string temporary = TemporaryOf(file);
    int error = move(temporary, file);
    for (int attempt = 1; error == EBUSY && attempt < kMoveAttempts; ++attempt) {
        std::this_thread::sleep_for(kMovePause);
        error = move(temporary, file);
    }
    if (error != 0) {
        unlink(temporary.c_str());
        reason = "The file " + file + " could not be replaced: " + std::strerror(error) + ".";
        return false;
    }
    return true;
}

void DropReplacement(const std::string& file)
{
    unlink(TemporaryOf(file).c_str());
}

bool ReadRegularFile(const std::string& file, std::string& contents)
{
    contents.clear();
    // Non-blocking, so that a FIFO planted at the name is not waited on for a
    // writer; it is refused below like anything else that is not a file.
    const int in = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    struct stat info {};
    const bool regular = fstat(in, &info) == 0 && S_ISREG(info.st_mode);
    const bool read = regular && ReadAll(in, contents) == 0;
    close(in);
    if (!read) contents.clear();
    return read;
}
