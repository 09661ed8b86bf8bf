#pragma once

#include <cstdint>

#include "app/drive_inventory_record.h"
#include "protocol/protocol_session.h"

// What the program has one of while it runs: the protocol's records, the
// drive inventory, and the two answers the window keeps from one handler to
// the next. LumoraApp owns it; each test makes a fresh one.
struct LumoraSession : ProtocolSession {
    DriveInventory driveInventory = {};
    // 1 while the login is the device administrator's (Apply), 0 while it
    // is for a share (Connect); it decides what the login dialog shows.
    int32_t adminLogin = 0;
    // 1 when the user chose OK in the last drive-in-use dialog, else 0.
    int32_t driveInUseAnswer = 0;
};
