// The SMB check module: asks the server with libsmbclient whether the
// credentials reach the share. Opened with dlopen on the first connection.

#include <libsmbclient.h>

#include <cerrno>
#include <cstdio>

#include "platform/linux/smb_check_module.h"

namespace {

constexpr int kTimeoutMilliseconds = 5000;

void CopyInto(char* field, int size, const char* text)
{
    // The size is signed: a negative one would turn into a huge length in the cast below.
    if (size <= 0) return;
    std::snprintf(field, static_cast<size_t>(size), "%s", text);
}

// libsmbclient calls this back when it needs a login. The request comes through the context's user
// data, and the server and share names are ignored, since one context serves one request.
void GiveCredentials(SMBCCTX* context, const char*, const char*, char* workgroup, int workgroupSize, char* user,
                     int userSize, char* password, int passwordSize)
{
    const auto* request = static_cast<const LumoraSmbCheckRequest*>(smbc_getOptionUserData(context));
    CopyInto(workgroup, workgroupSize, request->domain);
    CopyInto(user, userSize, request->user);
    CopyInto(password, passwordSize, request->password);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int lumora_smb_check_v1(const LumoraSmbCheckRequest* request,
                                                                          int* error)
{
    *error = 0;
    SMBCCTX* context = smbc_new_context();
    // Returning 0 with *error still 0 means that the check could not be set up; a failed opening
    // always sets an error.
    if (context == nullptr) return 0;
    // Only the pointer is kept, so the request must outlive the context. The cast serves the
    // setter; the callback reads it as const.
    smbc_setOptionUserData(context, const_cast<LumoraSmbCheckRequest*>(request));
    smbc_setFunctionAuthDataWithContext(context, GiveCredentials);
    smbc_setOptionUseKerberos(context, 0);
    smbc_setOptionFallbackAfterKerberos(context, 1);
    // Wrong credentials must not pass as a guest.
    smbc_setOptionNoAutoAnonymousLogin(context, request->user[0] == '\0' ? 0 : 1);
    smbc_setTimeout(context, kTimeoutMilliseconds);
    if (smbc_init_context(context) == nullptr) {
        smbc_free_context(context, 1);
        return 0;
    }
    SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, request->uri);
    const int opened = folder != nullptr;
    // errno is read before the calls below can change it.
    if (!opened) *error = errno != 0 ? errno : EIO;
    if (opened) smbc_getFunctionClosedir(context)(context, folder);
    smbc_free_context(context, 1);
    return opened;
}
