#include "platform/linux/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <utility>

ModuleEntry::ModuleEntry(std::vector<std::string> candidates, std::string moduleName, std::string entryPoint)
    : candidates_(std::move(candidates)), moduleName_(std::move(moduleName)), entryPoint_(std::move(entryPoint))
{}

void* ModuleEntry::Get(std::string& why)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (entry_ != nullptr) return entry_;
    const std::string* found = nullptr;
    for (const std::string& candidate : candidates_) {
        if (access(candidate.c_str(), F_OK) == 0) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr) {
        why = candidates_.empty() ? moduleName_ + " has no known place" : candidates_.front() + " is missing";
        return nullptr;
    }
    void* module = dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : *found + " cannot be opened";
        return nullptr;
    }
    // The entry point's name carries the border's version: a module of
    // another version is refused by name rather than called with the wrong layout.
    void* symbol = dlsym(module, entryPoint_.c_str());
    if (symbol == nullptr) {
        dlclose(module);
        why = *found + " is not a module of this version";
        return nullptr;
    }
    entry_ = symbol;
    return entry_;
}
