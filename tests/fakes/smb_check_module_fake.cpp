// A stand-in for the SMB check module: it refuses every share, with the
// errno that the share's name spells (smb://host/22 is EINVAL), so that the
// program's reading of each refusal can be tested without a file server.
#include <cstdlib>
#include <cstring>

#include "platform/linux/smb_check_module.h"

extern "C" __attribute__((visibility("default"))) int lumora_smb_check_v1(const LumoraSmbCheckRequest* request,
                                                                          int* error)
{
    const char* share = std::strrchr(request->uri, '/');
    *error = share != nullptr ? std::atoi(share + 1) : 0;
    return 0;
}
