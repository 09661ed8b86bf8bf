#pragma once

// The border between the program and the keyring module, which is opened on
// the first secret asked for: libsecret brings GIO with it, and a run that
// never asks for a secret loads neither. The module is built with the
// program from the same headers, so the border is the secret store's
// interface itself.

class SecretStore;

extern "C" {
// The module's one store, which lives as long as the process.
using LumoraKeyringFunction = SecretStore* (*)();
}

constexpr const char* kKeyringEntryPoint = "lumora_keyring_v1";
constexpr const char* kKeyringModuleName = "lumora-keyring.so";
