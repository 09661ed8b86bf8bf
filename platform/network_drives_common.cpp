#include "platform/network_drives.h"

#include <cstdio>

DriveResult DriveSuccess()
{
    DriveResult result{};
    result.succeeded = 1;
    return result;
}

DriveResult DriveFailure(const char* reason)
{
    DriveResult result{};
    result.succeeded = 0;
    std::snprintf(result.reason, sizeof result.reason, "%s", reason);
    return result;
}

DriveResult DriveDeclined(const char* reason)
{
    DriveResult result = DriveFailure(reason);
    result.declined = 1;
    return result;
}
