#pragma once

// The border between the program and the GVfs mount module, which is opened
// on the first call that needs a mount, so that a run whose letter table is
// empty never loads GIO. The module is built with the program from the same
// headers, so the border is the mount backend's interface itself.

class MountBackend;

extern "C" {
// The module's one backend, which lives as long as the process.
using LumoraGioMountsFunction = MountBackend* (*)();
}

constexpr const char* kGioMountsEntryPoint = "lumora_gio_mounts_v1";
constexpr const char* kGioMountsModuleName = "lumora-gio-mounts.so";
