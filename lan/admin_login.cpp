#include "lan/admin_login.h"

#include "platform/secret_memory.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"

LoginOutcome TryAdminLogin(ProtocolSession& session)
{
    int8_t acceptFlag = 0;
    if (AskAdminLogin(session, &acceptFlag) == 0) return LoginOutcome::Unanswered;
    return acceptFlag != 0 ? LoginOutcome::Accepted : LoginOutcome::Refused;
}

LoginOutcome LogInAsAdministrator(ProtocolSession& session, const AdminCredentials& defaults,
                                  const std::function<bool()>& ask)
{
    SelectionContext& selectionContext = session.selectionContext;
    CopyTextField(selectionContext.userName, defaults.userName);
    CopyTextField(selectionContext.password, defaults.password);
    LoginOutcome outcome = TryAdminLogin(session);
    if (outcome != LoginOutcome::Accepted) outcome = ask() ? TryAdminLogin(session) : LoginOutcome::Cancelled;
    // Only the login needs the password; the orders that follow do not.
    WipeSecret(selectionContext.password);
    return outcome;
}
