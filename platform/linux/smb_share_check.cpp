// Asks the server with libsmbclient whether the credentials reach the share.

#include <libsmbclient.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/linux/mount_backend.h"

namespace {

constexpr int kTimeoutMilliseconds = 5000;

void CopyInto(char* field, int size, const std::string& text)
{
    if (size <= 0) return;
    std::snprintf(field, static_cast<size_t>(size), "%s", text.c_str());
}

void GiveCredentials(SMBCCTX* context, const char*, const char*, char* workgroup, int workgroupSize,
                     char* user, int userSize, char* password, int passwordSize)
{
    const auto* request = static_cast<const MountRequest*>(smbc_getOptionUserData(context));
    CopyInto(workgroup, workgroupSize, request->domain);
    CopyInto(user, userSize, request->user);
    CopyInto(password, passwordSize, request->password);
}

DriveResult FailureFor(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return DriveFailure("The user name or password is incorrect, or the user may not use this share.");
    case ENOENT:
    case ENODEV:
        return DriveFailure("The device has no share of that name.");
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ETIMEDOUT:
        return DriveFailure("The device cannot be reached for file sharing.");
    default: {
        char reason[kDriveReasonSize];
        std::snprintf(reason, sizeof reason, "The share cannot be used: %s.", std::strerror(error));
        return DriveFailure(reason);
    }
    }
}

class SmbCheck final : public ShareCheck {
public:
    DriveResult Check(const MountRequest& request) override
    {
        SMBCCTX* context = smbc_new_context();
        if (context == nullptr) return DriveFailure("The SMB client could not be started.");
        smbc_setOptionUserData(context, const_cast<MountRequest*>(&request));
        smbc_setFunctionAuthDataWithContext(context, GiveCredentials);
        smbc_setOptionUseKerberos(context, 0);
        smbc_setOptionFallbackAfterKerberos(context, 1);
        // Wrong credentials must not pass as a guest.
        smbc_setOptionNoAutoAnonymousLogin(context, request.user.empty() ? 0 : 1);
        smbc_setTimeout(context, kTimeoutMilliseconds);
        if (smbc_init_context(context) == nullptr) {
            smbc_free_context(context, 1);
            return DriveFailure("The SMB client could not be started.");
        }
        const std::string uri = ShareUri(request.path);
        SMBCFILE* folder = smbc_getFunctionOpendir(context)(context, uri.c_str());
        const int error = errno;
        if (folder != nullptr) smbc_getFunctionClosedir(context)(context, folder);
        smbc_free_context(context, 1);
        return folder != nullptr ? DriveSuccess() : FailureFor(error);
    }
};

} // namespace

ShareCheck& SmbShareCheck()
{
    static SmbCheck check;
    return check;
}
