#include "lan/admin_login.h"

#include "platform/secret_memory.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"

int LogInAsAdministrator(ProtocolSession& session, const AdminCredentials& defaults, const std::function<void()>& ask)
{
    SelectionContext& selectionContext = session.selectionContext;
    CopyTextField(selectionContext.userName, defaults.userName);
    CopyTextField(selectionContext.password, defaults.password);
    int accepted = VerifyAdminPassword(session) != 0 ? 1 : 0;
    if (accepted == 0) {
        ask();
        accepted = VerifyAdminPassword(session) != 0 ? 1 : 0;
    }
    // Only the login needs the password; the orders that follow do not.
    WipeSecret(selectionContext.password);
    return accepted;
}
