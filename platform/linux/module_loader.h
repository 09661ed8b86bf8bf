#pragma once

#include <mutex>
#include <string>
#include <utility>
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

// A module seen through the type of its entry point, which its border
// header declares: the one place the loader's address becomes a function.
template <typename Function>
class ModuleFunction {
public:
    ModuleFunction(std::vector<std::string> candidates, std::string moduleName, std::string entryPoint)
        : entry_(std::move(candidates), std::move(moduleName), std::move(entryPoint))
    {}

    // The entry point, or nullptr with `why` saying what went wrong.
    Function Get(std::string& why) { return reinterpret_cast<Function>(entry_.Get(why)); }

    // For a module whose entry point gives the object that serves every
    // call: that object, or nullptr with `why` saying what went wrong.
    template <typename Entry = Function>
    auto Object(std::string& why) -> decltype(std::declval<Entry>()())
    {
        const Entry entry = Get(why);
        return entry != nullptr ? entry() : nullptr;
    }

private:
    ModuleEntry entry_;
};
