#pragma once

#include <string>

#include "platform/network_drives.h"
#include "platform/share_names.h"

// What a mount needs to know. The password travels only in here, on its way
// to the mount operation: never into a URI, a command line or a log.
struct MountRequest {
    SharePath path;
    std::string domain;
    std::string user;
    std::string password;
    bool remember = false; // let the session keyring keep the password
    bool interactive = false;
};

constexpr const char* kNoAnswerReason = "The desktop's file service does not answer.";

// Mounting shares, so that they have a local path.
class MountBackend {
public:
    virtual ~MountBackend() = default;
    // Mounts the share (a share mounted already counts as success) and gives
    // its local path.
    virtual DriveResult Mount(const MountRequest& request, std::string& localPath) = 0;
    // Whether the share is mounted now, and where. GVfs may hang, so the
    // lookup has a time limit of its own; past it the answer is kNoAnswer.
    enum Lookup { kNotMounted, kMounted, kNoAnswer };
    virtual Lookup FindMount(const SharePath& path, std::string& localPath) = 0;
    // Whether GVfs's daemon itself answers now, asked within the lookups'
    // time limit. A lookup of a share seen before is answered from GIO's
    // cache while the daemon is stopped, and a mount or an unmount would
    // then wait on it to its own limit and be taken for the share's fault.
    virtual bool Answers() = 0;
    // Why the last lookup or question got no answer, for the user.
    virtual DriveResult NoAnswer() { return DriveFailure(kNoAnswerReason); }
    virtual DriveResult Unmount(const SharePath& path, bool force) = 0;
    // The session the mounts belong to, and that ends them: the session
    // bus GVfs runs on. Empty when there is none, or it does not answer.
    virtual std::string SessionId() = 0;
};

// A quick question to the server, before a mount: does it let these
// credentials at this share? It answers with the exact reason in
// milliseconds, where a refused mount can hang.
class ShareCheck {
public:
    virtual ~ShareCheck() = default;
    virtual DriveResult Check(const MountRequest& request) = 0;
};

MountBackend& GioMountBackend();
ShareCheck& SmbShareCheck();
