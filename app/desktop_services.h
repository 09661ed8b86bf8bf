#pragma once

#include "platform/network_drives.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"

// The system's services the window's handlers use, each behind its own
// interface: the system's own in the program, fakes in the tests.
struct DesktopServices {
    NetworkDrives& drives;
    SystemFacts& facts;
    SettingsStore& settings;
    SecretStore& secrets;
};
