/*
 * Finds a process of the effective user that holds a path under a folder, by reading the links in
 * /proc. FindHolder walks the numbered entries and opens each process folder once; the helpers
 * then read cwd, root, fd and comm relative to that descriptor, so a number reused meanwhile
 * cannot mix two processes. Processes that vanish or cannot be read are passed over. Paths are
 * compared as text, so the folder must be spelled as the kernel shows it, without a trailing
 * slash.
 */
#include "platform/linux/path_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

bool ReadLink(int folder, const char* name, std::string& target)
{
    char buffer[4096];
    const ssize_t n = readlinkat(folder, name, buffer, sizeof buffer);
    // readlinkat cuts a long target without saying so, so a full buffer counts as a failure. It
    // adds no end mark either, hence the explicit length below.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
    target.assign(buffer, static_cast<size_t>(n));
    return true;
}

bool AllDigits(const char* name)
{
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
        if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
    }
    return true;
}

bool HasLinkUnder(int folder, const char* name, const std::string& under)
{
    std::string target;
    return ReadLink(folder, name, target) && PathIsUnder(target, under);
}

bool HoldsOpenFileUnder(int process, const std::string& under)
{
    const int fds = openat(process, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0) return false;
    DIR* listing = fdopendir(fds);
    if (listing == nullptr) {
        // Until fdopendir succeeds the descriptor is still ours; afterwards closedir closes it
        // too.
        close(fds);
        return false;
    }
    bool held = false;
    for (const dirent* e = readdir(listing); e != nullptr && !held; e = readdir(listing)) {
        // The digit test skips "." and "..".
        held = AllDigits(e->d_name) && HasLinkUnder(fds, e->d_name, under);
    }
    closedir(listing);
    return held;
}

std::string ProgramName(int process)
{
    const int file = openat(process, "comm", O_RDONLY | O_CLOEXEC);
    if (file < 0) return "?";
    char buffer[64] = {};
    const ssize_t n = read(file, buffer, sizeof buffer - 1);
    close(file);
    // The kernel ends comm with a newline, which is taken off.
    std::string name(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name.empty() ? "?" : name;
}

class ProcHolders final : public PathHolders {
public:
    bool FindHolder(const std::string& folder, PathHolder& holder) override
    {
        if (folder.empty()) return false;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return false;
        const uid_t user = geteuid();
        bool found = false;
        for (const dirent* e = readdir(proc); e != nullptr && !found; e = readdir(proc)) {
            if (!AllDigits(e->d_name)) continue;
            const int process = openat(dirfd(proc), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (process < 0) continue;
            struct stat info {};
            // The open files come last, as they need a whole listing.
            if (fstat(process, &info) == 0 && info.st_uid == user &&
                (HasLinkUnder(process, "cwd", folder) || HasLinkUnder(process, "root", folder) ||
                 HoldsOpenFileUnder(process, folder))) {
                holder.pid = std::atoi(e->d_name);
                holder.program = ProgramName(process);
                found = true;
            }
            close(process);
        }
        closedir(proc);
        return found;
    }
};

} // namespace

bool PathIsUnder(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    // The match must end at a path boundary: "/mnt/a" covers "/mnt/a/x" but not "/mnt/ab".
    return path.size() == folder.size() || path[folder.size()] == '/';
}

PathHolders& ProcPathHolders()
{
    static ProcHolders holders;
    return holders;
}
