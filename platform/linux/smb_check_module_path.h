#pragma once

#include <string>
#include <vector>

// Where the SMB check module may be, in the order to try: the installed
// place, found from the executable's own folder so the program works
// wherever it is installed, then, for an executable inside the build tree,
// the module the build made there.
struct SmbCheckModulePlaces {
    std::string installRelative; // from the executables' folder to the module's
    std::string buildTree;       // the build folder; empty when not known
    std::string buildModuleDir;  // the module's folder inside the build tree
};

constexpr const char* kSmbCheckModuleName = "lumora-smb-check.so";

std::vector<std::string> SmbCheckModuleCandidates(const std::string& executable,
                                                  const SmbCheckModulePlaces& places);
// The places this build was configured with.
SmbCheckModulePlaces BuiltSmbCheckModulePlaces();
// The running executable's own path, symbolic links resolved; empty if unknown.
std::string RunningExecutable();
