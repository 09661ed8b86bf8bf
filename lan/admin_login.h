#pragma once

#include <functional>

#include "lan/admin_credentials.h"
#include "platform/translations.h"
#include "protocol/protocol_session.h"

// How the last try of a login ended; Cancelled when the user gave up
// instead of giving other credentials, and no second try was sent.
enum class LoginOutcome { Accepted, Refused, Unanswered, Cancelled };

// One try with what userName and password hold.
LoginOutcome TryAdminLogin(ProtocolSession& session);

// Logs in as the selected device's administrator: the default credentials
// first; when the device does not accept them, `ask` may put others in
// userName and password and returns true, and the device is asked once
// more; false (the user cancelled) ends the login there. Either way the
// password is wiped from the selection context afterwards.
LoginOutcome LogInAsAdministrator(ProtocolSession& session, const AdminCredentials& defaults,
                                  const std::function<bool()>& ask);

constexpr const char* kWrongAdminPasswordText = CatalogText("Wrong administrator password input!");
