#pragma once

#include <cstdint>

#include "app/dialog_services.h"
#include "platform/system_facts.h"

// 1 while the login is the device administrator's (Apply), 0 while it is
// for a share (Connect); it decides what the login dialog shows.
extern int32_t adminLogin;

// Shows a fresh login dialog in the mode adminLogin gives; an administrator
// login starts with the default administrator's user name. After OK the
// typed texts replace userName and password in the selection context; after
// Cancel both stay as they were.
void ShowLoginDialog(DialogServices& dialogs, SystemFacts& facts, const char* defaultUserName);
