#pragma once

#include <mutex>
#include <string>
#include <vector>

// One of the program's modules, opened on the first call that needs it from
// the first of `candidates` that exists, and left open: the libraries they
// bring keep process-wide state that does not survive being unloaded. A
// module that cannot be opened gives the reason, and the next call tries
// again. Safe to use from several threads.
class ModuleEntry {
public:
    ModuleEntry(std::vector<std::string> candidates, std::string moduleName, std::string entryPoint);

    // The entry point, or nullptr with `why` saying what went wrong.
    void* Get(std::string& why);

private:
    const std::vector<std::string> candidates_;
    const std::string moduleName_;
    const std::string entryPoint_;
    std::mutex mutex_;
    void* entry_ = nullptr;
};
