#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/mount_backend.h"

// A mount backend that opens the GVfs mount module on its first call, from
// the first of `candidates` that exists, and passes every call on to it.
// While the module cannot be opened, mounts fail with the reason, lookups
// get no answer and there is no session; the next call tries again.
std::unique_ptr<MountBackend> LoadableMountBackend(std::vector<std::string> candidates);
