#include "lan/admin_credentials.h"

#include "protocol/bounded_text.h"

AdminCredentials DefaultAdminCredentials()
{
    AdminCredentials credentials{};
    CopyTextField(credentials.userName, "admin");
    CopyTextField(credentials.password, "");
    return credentials;
}
