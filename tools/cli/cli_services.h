#pragma once

#include <memory>

#include "platform/connection_check.h"
#include "platform/network_drives.h"
#include "platform/program_launcher.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "tools/cli/drive_restore.h"
#include "tools/cli/password_input.h"

// The system's services the companion's commands use, each behind its own
// interface, made once in main as the window's are: the system's own in the
// program, fakes in the tests.
struct CliServices {
    SettingsStore& settings;
    SecretStore& secrets;
    NetworkDrives& drives;
    RememberedDrives& rememberedDrives;
    SystemFacts& facts;
    PasswordInput& passwords;
    // The web server's probe is shared: its worker may outlive the command.
    std::shared_ptr<ConnectionCheck> connections;
    ProgramLauncher& launcher;
};
