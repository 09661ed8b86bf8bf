#pragma once

#include "app/dialog_services.h"
#include "app/lumora_session.h"
#include "platform/system_facts.h"

// Shows a fresh login dialog in the mode the session's adminLogin gives; an
// administrator login starts with the default administrator's user name.
// After OK the typed texts replace userName and password in the selection
// context; after Cancel both stay as they were.
void ShowLoginDialog(LumoraSession& session, DialogServices& dialogs, SystemFacts& facts, const char* defaultUserName);
