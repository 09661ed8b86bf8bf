// Shares mounted through GIO and GVfs: the mount is the session's, and GVfs's
// FUSE daemon gives it a local path. Built as a module, opened on first use.

#include <dirent.h>
#include <gio/gio.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/linux/bounded_calls.h"
#include "platform/linux/gio_mount_module.h"
#include "platform/linux/glib_owners.h"
#include "platform/linux/missing_packages.h"
#include "platform/linux/mount_backend.h"
#include "platform/translations.h"

namespace {

constexpr guint kMountSeconds = 20;
constexpr guint kUnmountSeconds = 10;
constexpr int kLocalPathWaitMilliseconds = 5000;
// A live GVfs answers a lookup in milliseconds.
constexpr std::chrono::milliseconds kLookupLimit{2000};
// GVfs's daemon, and a question about its mount tracker that it answers at
// once from its own loop when it runs.
constexpr const char* kDaemonName = "org.gtk.vfs.Daemon";
constexpr const char* kTrackerPath = "/org/gtk/vfs/mounttracker";
constexpr const char* kTrackerInterface = "org.gtk.vfs.MountTracker";
constexpr const char* kTrackerQuestion = "ListMountableInfo";

// Runs GIO's asynchronous calls to their end on a context of our own, so
// that they finish here whether or not a Qt or GLib loop runs around us.
// The thread's default context while it lives: it stays where it was made.
class PrivateContext {
public:
    PrivateContext() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_.get()); }
    ~PrivateContext() { g_main_context_pop_thread_default(context_.get()); }
    PrivateContext(const PrivateContext&) = delete;
    PrivateContext& operator=(const PrivateContext&) = delete;
    PrivateContext(PrivateContext&&) = delete;
    PrivateContext& operator=(PrivateContext&&) = delete;

    // Iterates until *done, cancelling `cancellable` after `seconds`.
    void RunUntil(const bool& done, GCancellable* cancellable, guint seconds)
    {
        const GLibOwner<GSource, g_source_unref> timeout(g_timeout_source_new_seconds(seconds));
        g_source_set_callback(timeout.get(), &PrivateContext::CancelNow, cancellable, nullptr);
        g_source_attach(timeout.get(), context_.get());
        while (!done) g_main_context_iteration(context_.get(), TRUE);
        g_source_destroy(timeout.get());
    }

private:
    static gboolean CancelNow(gpointer cancellable)
    {
        g_cancellable_cancel(G_CANCELLABLE(cancellable));
        return G_SOURCE_REMOVE;
    }
    GLibOwner<GMainContext, g_main_context_unref> context_;
};
static_assert(!std::is_copy_constructible_v<PrivateContext> && !std::is_move_constructible_v<PrivateContext>,
              "a second owner would pop the thread's default context twice");

struct MountCall {
    explicit MountCall(const MountRequest& asked) : request(&asked) {}
    const MountRequest* request;
    bool done = false;
    int questions = 0;
    GErrorOwner error;
};

// Answers the first password question with our credentials (or as a guest
// when there are none); a second question means they were refused.
void AskPassword(GMountOperation* operation, gchar*, gchar*, gchar*, GAskPasswordFlags flags, gpointer data)
{
    auto* call = static_cast<MountCall*>(data);
    const MountRequest& request = *call->request;
    if (++call->questions > 1) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    const bool guest = request.user.empty() && request.password.empty();
    if (guest && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) != 0) {
        g_mount_operation_set_anonymous(operation, TRUE);
    } else {
        g_mount_operation_set_username(operation, request.user.c_str());
        g_mount_operation_set_domain(operation, request.domain.c_str());
        g_mount_operation_set_password(operation, request.password.c_str());
    }
    g_mount_operation_set_password_save(operation,
                                        request.remember ? G_PASSWORD_SAVE_PERMANENTLY : G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Questions other than the password (an unknown certificate, say) are not ours to answer.
void AskQuestion(GMountOperation* operation, gchar*, GStrv, gpointer)
{
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

void MountFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* call = static_cast<MountCall*>(data);
    GError* error = nullptr;
    g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error);
    call->error.reset(error);
    call->done = true;
}

struct UnmountCall {
    bool done = false;
    GErrorOwner error;
};

void UnmountFinished(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* call = static_cast<UnmountCall*>(data);
    GError* error = nullptr;
    g_mount_unmount_with_operation_finish(G_MOUNT(source), result, &error);
    call->error.reset(error);
    call->done = true;
}

DriveResult FailureFrom(const GError* error, const char* fallback)
{
    if (error == nullptr) return DriveFailure(fallback);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_FAILED_HANDLED)) {
        return DriveFailure(CatalogText("The user name or password is incorrect."));
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        return DriveFailure(CatalogText("The share did not answer in time."));
    }
    // GIO without GVfs does not support smb://; GVfs without its SMB backend
    // answers "Location is not mountable" as G_IO_ERROR_NOT_MOUNTED.
    const bool unsupported = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED);
    if (unsupported || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_MOUNTED)) {
        const std::string package = MissingPackage({kGvfsClient, kGvfsSmbBackend});
        if (!package.empty()) {
            const std::string reason =
                "Network shares need GVfs with its SMB support: install the package " + package + ".";
            return DriveFailure(reason.c_str());
        }
    }
    if (unsupported) {
        return DriveFailure(
            "Network shares need a desktop session with GVfs (no session bus or no "
            "SMB support was found).");
    }
    return DriveFailure(error->message);
}

// One lookup of a share's mount, made on a worker thread: the calls it
// needs block on GVfs with no limit a caller can set, and GIO's own
// asynchronous form runs them in a thread just the same. Freed by whichever
// side lets go last.
struct MountLookup {
    std::string uri;
    GObjectOwner<GCancellable> cancellable{g_cancellable_new()};
    GObjectOwner<GMount> mount;
    std::string localPath;
};
static_assert(!std::is_copy_constructible_v<MountLookup>, "a copy would drop the lookup's references twice");

bool LocalPathOf(GMount* mount, std::string& localPath)
{
    const GObjectOwner<GFile> root(g_mount_get_root(mount));
    const GTextOwner path(g_file_get_path(root.get()));
    if (path == nullptr) return false;
    localPath = path.get();
    return true;
}

GObjectOwner<GMount> EnclosingMount(const std::string& uri, GCancellable* cancellable)
{
    const GObjectOwner<GFile> file(g_file_new_for_uri(uri.c_str()));
    return GObjectOwner<GMount>(g_file_find_enclosing_mount(file.get(), cancellable, nullptr));
}

void LookUp(MountLookup& lookup)
{
    lookup.mount = EnclosingMount(lookup.uri, lookup.cancellable.get());
    if (lookup.mount != nullptr && !LocalPathOf(lookup.mount.get(), lookup.localPath)) lookup.localPath.clear();
}

// Whether the daemon answers within the lookups' limit. Any answer counts,
// a refusal too; so does having no session bus, which the mount itself
// then reports.
bool DaemonAnswers()
{
    const GObjectOwner<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (bus == nullptr) return true;
    GError* error = nullptr;
    const GLibOwner<GVariant, g_variant_unref> reply(g_dbus_connection_call_sync(
        bus.get(), kDaemonName, kTrackerPath, kTrackerInterface, kTrackerQuestion, nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(kLookupLimit.count()), nullptr, &error));
    const GErrorOwner failure(error);
    if (reply != nullptr) return true;
    return !g_error_matches(failure.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
}

// Mounts the request's share on `context`: GIO's error, or none.
GErrorOwner MountOn(PrivateContext& context, const MountRequest& request)
{
    const std::string uri = ShareUri(request.path);
    const GObjectOwner<GFile> file(g_file_new_for_uri(uri.c_str()));
    MountCall call(request);
    const GObjectOwner<GMountOperation> operation(g_mount_operation_new());
    g_signal_connect(operation.get(), "ask-password", G_CALLBACK(AskPassword), &call);
    g_signal_connect(operation.get(), "ask-question", G_CALLBACK(AskQuestion), &call);
    const GObjectOwner<GCancellable> cancellable(g_cancellable_new());
    g_file_mount_enclosing_volume(file.get(), G_MOUNT_MOUNT_NONE, operation.get(), cancellable.get(), MountFinished,
                                  &call);
    context.RunUntil(call.done, cancellable.get(), kMountSeconds);
    return std::move(call.error);
}

// Unmounts `mount` on `context`, and lets the mount go before the context
// does: GIO's error, or none.
GErrorOwner UnmountOn(PrivateContext& context, GObjectOwner<GMount> mount, bool force)
{
    UnmountCall call;
    const GObjectOwner<GCancellable> cancellable(g_cancellable_new());
    g_mount_unmount_with_operation(mount.get(), force ? G_MOUNT_UNMOUNT_FORCE : G_MOUNT_UNMOUNT_NONE, nullptr,
                                   cancellable.get(), UnmountFinished, &call);
    context.RunUntil(call.done, cancellable.get(), kUnmountSeconds);
    return std::move(call.error);
}

class GioBackend final : public MountBackend {
public:
    GioBackend() : lookups_(kLookupLimit) {}

    DriveResult Mount(const MountRequest& request, std::string& localPath) override
    {
        PrivateContext context;
        const GErrorOwner error = MountOn(context, request);
        const bool alreadyMounted =
            error != nullptr && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED);
        if (error != nullptr && !alreadyMounted) return FailureFrom(error.get(), "The share could not be mounted.");
        return AwaitLocalPath(request.path, localPath);
    }

    Lookup FindMount(const SharePath& path, std::string& localPath) override
    {
        GObjectOwner<GMount> mount;
        return FindMountOf(path, mount, localPath);
    }

    DriveResult Unmount(const SharePath& path, bool force) override
    {
        GObjectOwner<GMount> mount;
        std::string localPath;
        const Lookup found = FindMountOf(path, mount, localPath);
        if (found == kNoAnswer) return DriveFailure(kNoAnswerReason);
        if (found == kNotMounted) return DriveFailure(CatalogText("The share is not mounted."));
        PrivateContext context;
        const GErrorOwner error = UnmountOn(context, std::move(mount), force);
        if (error != nullptr) return FailureFrom(error.get(), "The share could not be unmounted.");
        return DriveSuccess();
    }

    bool Answers() override
    {
        auto answered = std::make_shared<bool>(false);
        return lookups_.Run([answered] { *answered = DaemonAnswers(); }) && *answered;
    }

    // The session bus's own identity, which a bus hands each connection:
    // a new bus, a new login session, and GVfs's mounts went with the old.
    std::string SessionId() override
    {
        if (!sessionId_.empty()) return sessionId_;
        auto id = std::make_shared<std::string>();
        const bool answered = lookups_.Run([id] {
            const GObjectOwner<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
            if (bus == nullptr) return;
            const char* guid = g_dbus_connection_get_guid(bus.get());
            if (guid != nullptr) *id = guid;
        });
        if (answered) sessionId_ = *id;
        return sessionId_;
    }

private:
    // The share's mount and its local path.
    Lookup FindMountOf(const SharePath& path, GObjectOwner<GMount>& mount, std::string& localPath)
    {
        auto lookup = std::make_shared<MountLookup>();
        lookup->uri = ShareUri(path);
        if (!lookups_.Run([lookup] { LookUp(*lookup); })) {
            g_cancellable_cancel(lookup->cancellable.get());
            return kNoAnswer;
        }
        if (lookup->mount == nullptr) return kNotMounted;
        mount = std::move(lookup->mount);
        localPath = lookup->localPath;
        return kMounted;
    }

    // The FUSE path appears shortly after the first mount of a session, and
    // a share mounted again soon after an unmount answers EIO there until
    // the FUSE caches expire (about a second): wait until it can be listed.
    DriveResult AwaitLocalPath(const SharePath& path, std::string& localPath)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLocalPathWaitMilliseconds);
        bool found = false;
        do {
            std::string seen;
            found = FindMount(path, seen) == kMounted && !seen.empty();
            if (found) localPath = seen;
            if (found && Listable(localPath)) return DriveSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < end);
        // Mounted all the same; the path may still come good.
        if (found) return DriveSuccess();
        if (!MissingPackage({kGvfsFuseDaemon}).empty()) {
            return DriveFailure(
                CatalogText("The share was mounted but has no local path: install the package gvfs-fuse."));
        }
        return DriveFailure(CatalogText("The share was mounted but has no local path (is gvfsd-fuse running?)."));
    }

    static bool Listable(const std::string& folder)
    {
        DIR* listing = opendir(folder.c_str());
        if (listing == nullptr) return false;
        errno = 0;
        while (readdir(listing) != nullptr) {
        }
        const bool complete = errno == 0;
        closedir(listing);
        return complete;
    }

    BoundedCalls lookups_;
    std::string sessionId_; // a process stays on one session bus
};

} // namespace

extern "C" __attribute__((visibility("default"))) MountBackend* lumora_gio_mounts_v1()
{
    static GioBackend backend;
    return &backend;
}
