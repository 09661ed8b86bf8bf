#pragma once

#include <string>

// Which program holds something under a folder: an open file, a working
// directory or a root. GVfs lets a share go with idle files still open on
// it, so a drop that is not forced asks here first.
struct PathHolder {
    int pid = 0;
    std::string program; // as the process names itself
};

class PathHolders {
public:
    virtual ~PathHolders() = default;
    // The first process of the user found holding a path under `folder`.
    virtual bool FindHolder(const std::string& folder, PathHolder& holder) = 0;
};

// Whether `path` is `folder` itself or lies inside it. An empty folder holds nothing.
bool PathIsUnder(const std::string& path, const std::string& folder);

// The user's processes as /proc shows them.
PathHolders& ProcPathHolders();
