#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/mount_backend.h"

// A share check that opens the SMB check module on its first use, from the
// first of `candidates` that exists. A module that cannot be opened fails the
// check with the reason, or with the package to install when the SMB client
// library is missing (looked for under `packagesRoot`, a test's folder; ""
// for the system); the next check tries again.
std::unique_ptr<ShareCheck> LoadableSmbCheck(std::vector<std::string> candidates, std::string packagesRoot = "");
