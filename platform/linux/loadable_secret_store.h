#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/secret_store.h"

// A secret store that opens the keyring module on its first call, from the
// first of `candidates` that exists, and passes every call on to it. While
// the module cannot be opened, every call fails with the reason; the next
// call tries again.
std::unique_ptr<SecretStore> LoadableSecretStore(std::vector<std::string> candidates);
