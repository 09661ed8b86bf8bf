#pragma once

#include <functional>

#include "lan/admin_credentials.h"
#include "protocol/protocol_session.h"

// Logs in as the selected device's administrator: the default credentials
// first; when the device refuses them, `ask` may put others in userName and
// password, and the device is asked once more. 1 when it accepted. Either
// way the password is wiped from the selection context afterwards.
int LogInAsAdministrator(ProtocolSession& session, const AdminCredentials& defaults, const std::function<void()>& ask);

constexpr const char* kWrongAdminPasswordText = "Wrong administrator password input!";
