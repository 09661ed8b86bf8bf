#pragma once

#include <string>

#include "app/dialog_services.h"
#include "app/lumora_session.h"
#include "platform/system_facts.h"

// Shows a fresh login dialog in the mode the session's adminLogin gives; an
// administrator login starts with the default administrator's user name.
// After OK the typed texts replace userName and password in the selection
// context; after Cancel both stay as they were. `purpose` is what a screen
// reader says the dialog is for; a user name that cannot be changed is
// said after it ("…, user admin"). 1 after OK, 0 after Cancel or a close:
// a cancelled login ends the caller's action.
int ShowLoginDialog(LumoraSession& session, DialogServices& dialogs, SystemFacts& facts, const char* defaultUserName,
                    const std::string& purpose);

// "Administrator login for the device NAS-OFFICE (192.168.0.32)", or with
// the address alone when the list has no name for it.
std::string DeviceLoginPurpose(const DeviceList& deviceList, const char* ipText);
// "Login for the share \\NAS-OFFICE\public".
std::string ShareLoginPurpose(const std::string& remoteName);
