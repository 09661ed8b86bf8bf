#pragma once

#include <memory>

#include "platform/connection_check.h"
#include "platform/network_drives.h"
#include "platform/program_launcher.h"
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
    // The web interface's probe and browser start; without them no page is
    // opened. The probe is shared, for its worker may outlive the window.
    std::shared_ptr<ConnectionCheck> connections = nullptr;
    ProgramLauncher* launcher = nullptr;
};
