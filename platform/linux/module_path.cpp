#include "platform/linux/module_path.h"

#include <climits>
#include <unistd.h>

#include <filesystem>

namespace {

// The folder of an absolute path, without its closing slash ("" for "/").
std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder.empty()) return false;
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::vector<std::string> ModuleCandidates(const std::string& executable, const ModulePlaces& places,
                                          const std::string& moduleName)
{
    std::vector<std::string> candidates;
    if (executable.empty() || executable[0] != '/') return candidates;
    // The executable's links are resolved already, so ".." can be folded by the letters.
    const std::filesystem::path installed =
        std::filesystem::path(FolderOf(executable) + "/" + places.installRelative + "/" + moduleName);
    candidates.push_back(installed.lexically_normal().string());
    // Only an executable of this build tree takes the tree's module: an
    // installed one never loads a module from a build folder left behind.
    if (IsInside(executable, places.buildTree) && !places.buildModuleDir.empty())
        candidates.push_back(places.buildModuleDir + "/" + moduleName);
    return candidates;
}

ModulePlaces BuiltModulePlaces()
{
    return {LUMORA_MODULE_INSTALL_RELATIVE, LUMORA_BUILD_TREE, LUMORA_MODULE_BUILD_DIR};
}

std::string RunningExecutable()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    path[length] = '\0';
    return path;
}

std::vector<std::string> ModuleCandidatesOfThisProgram(const std::string& moduleName)
{
    return ModuleCandidates(RunningExecutable(), BuiltModulePlaces(), moduleName);
}
