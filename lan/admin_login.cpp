#include "lan/admin_login.h"

#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"

int LogInAsAdministrator(const AdminCredentials& defaults, const std::function<void()>& ask)
{
    CopyTextField(selectionContext.userName, defaults.userName);
    CopyTextField(selectionContext.password, defaults.password);
    if (VerifyAdminPassword() != 0) return 1;
    ask();
    return VerifyAdminPassword() != 0 ? 1 : 0;
}
