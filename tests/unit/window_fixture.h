#pragma once

#include <cstring>
#include <vector>

#include "app/login_dialog.h"
#include "drives/connect_volume.h"
#include "drives/drive_inventory.h"
#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/recording_view.h"
#include "tests/unit/protocol_fixture.h"
#include "ui/main_dialog.h"

// The main window's behaviour over a recording view, on the fake LAN, with
// every desktop service a fake; the process-wide records empty again after.
class WindowTest : public ProtocolTest {
protected:
    void TearDown() override
    {
        std::memset(&driveInventory, 0, sizeof driveInventory);
        adminLogin = 0;
        driveInUseAnswer = 0;
        ProtocolTest::TearDown();
    }

    std::vector<ScriptedDevice> devices;
    FakeNetworkDrives drives;
    FakeSystemFacts facts;
    MemorySettings settings;
    MemorySecrets secrets;
    RecordingView view;
    RecordingDialogs dialogs;
    MainDialog window{view, dialogs, {drives, facts, settings, secrets}};
};
