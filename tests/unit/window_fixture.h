#pragma once

#include <vector>

#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/protocol_fixture.h"
#include "ui/main_dialog.h"

// The main window's behaviour over a recording view, on the fake LAN, with
// every desktop service a fake, in the test's own session.
class WindowTest : public ProtocolTest {
protected:
    DriveInventory& driveInventory = session.driveInventory;
    int32_t& adminLogin = session.adminLogin;
    int32_t& driveInUseAnswer = session.driveInUseAnswer;
    std::vector<ScriptedDevice> devices;
    FakeNetworkDrives drives;
    FakeSystemFacts facts;
    MemorySettings settings;
    MemorySecrets secrets;
    RecordingView view;
    RecordingDialogs dialogs;
    MainDialog window{view, dialogs, {drives, facts, settings, secrets}, session};
};
