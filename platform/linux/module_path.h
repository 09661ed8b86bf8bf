#pragma once

#include <string>
#include <vector>

// Where one of the program's modules may be, in the order to try: the
// installed place, found from the executable's own folder so the program
// works wherever it is installed, then, for an executable inside the build
// tree, the module the build made there.
struct ModulePlaces {
    std::string installRelative; // from the executables' folder to the modules'
    std::string buildTree;       // the build folder; empty when not known
    std::string buildModuleDir;  // the modules' folder inside the build tree
};

std::vector<std::string> ModuleCandidates(const std::string& executable, const ModulePlaces& places,
                                          const std::string& moduleName);
// The places this build was configured with.
ModulePlaces BuiltModulePlaces();
// The running executable's own path, symbolic links resolved; empty if unknown.
std::string RunningExecutable();
// Where the running program looks for `moduleName`.
std::vector<std::string> ModuleCandidatesOfThisProgram(const std::string& moduleName);
