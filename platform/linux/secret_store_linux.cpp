// The desktop's keyring through libsecret. Built as a module, opened on the
// first secret asked for.

#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/linux/keyring_module.h"
#include "platform/linux/missing_packages.h"

namespace {

// A locked keyring shows its unlock prompt on a desktop; a user who walks
// away must not hold the window for ever.
constexpr auto kKeyringTimeLimit = std::chrono::seconds(20);

// Lookup, Store and Clear all match on this schema's name and its "setting" attribute, so changing
// either would leave secrets already stored unfound. The entry with a null name ends the attribute
// list.
const SecretSchema* ProgramSchema()
{
    static const SecretSchema schema = {
        "org.varnel.Lumora.Setting",
        SECRET_SCHEMA_NONE,
        {{"setting", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// Cancels `cancellable` when the time limit passes before Stop.
class TimeLimit {
public:
    explicit TimeLimit(GCancellable* cancellable)
        : thread_([this, cancellable] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate is tested before waiting and after every wake-up, so an early Stop
              // or a spurious wake-up does no harm. The result is false only if the limit passed
              // with done_ still unset.
              if (!stopped_.wait_for(lock, kKeyringTimeLimit, [this] { return done_; })) {
                  g_cancellable_cancel(cancellable);
              }
          })
    {}
    // Returns only after the thread has ended, so the cancellable must live until then and cannot
    // be cancelled by this limit afterwards.
    ~TimeLimit()
    {
        {
            // Setting the flag under the lock keeps it from falling between the thread's test and
            // its wait, where the notification would be lost and the join would last until the
            // limit.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        stopped_.notify_one();
        thread_.join();
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool done_ = false;
    // Declared last because members are built in this order, and the thread uses the other three
    // as soon as it starts.
    std::thread thread_;
};

SecretOutcome Outcome(SecretStatus status, const char* reason = "")
{
    SecretOutcome outcome{status, {}};
    std::snprintf(outcome.reason, sizeof outcome.reason, "%s", reason);
    return outcome;
}

// Takes over the error and frees it; null is allowed.
SecretOutcome Failure(GError* error, GCancellable* cancellable)
{
    char reason[256];
    // Tested first, because only the time limit cancels here, and the error would then merely say
    // that the call was cancelled.
    if (g_cancellable_is_cancelled(cancellable)) {
        std::snprintf(reason, sizeof reason, "the keyring did not answer in time (is it locked?)");
    } else if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) &&
               !MissingPackage({kSecretService}).empty()) {
        // The advice to install needs both signs: nobody provides the service on D-Bus, and the
        // package check names something missing.
        std::snprintf(reason, sizeof reason,
                      "no keyring can be reached: no Secret Service is installed (install the package %s, or "
                      "another Secret Service provider)",
                      kSecretService.package);
    } else {
        std::snprintf(reason, sizeof reason, "no keyring can be reached: %s",
                      error != nullptr ? error->message : "unknown error");
    }
    if (error != nullptr) g_error_free(error);
    return Outcome(SecretStatus::Failed, reason);
}

// The desktop's keyring through the Secret Service, with a time limit on
// every call.
class KeyringSecrets final : public SecretStore {
public:
    SecretOutcome Lookup(const char* name, char* secret, size_t size) override
    {
        // Leaves an empty text for every outcome but Found.
        if (size > 0) secret[0] = '\0';
        GCancellable* cancellable = g_cancellable_new();
        GError* error = nullptr;
        gchar* found = nullptr;
        {
            // The block ends the limit before the results are read, so the cancelled state no
            // longer changes while Failure looks at it.
            TimeLimit limit(cancellable);
            found = secret_password_lookup_sync(ProgramSchema(), cancellable, &error, "setting", name, nullptr);
        }
        SecretOutcome outcome = Outcome(SecretStatus::Absent);
        // A secret that arrived counts even if the limit ran out at the last moment. With neither
        // secret nor error, the outcome stays Absent.
        if (found != nullptr) {
            if (size > 0) std::snprintf(secret, size, "%s", found);
            // libsecret's own free wipes the text before releasing it, which g_free would not do.
            secret_password_free(found);
            outcome = Outcome(SecretStatus::Found);
        } else if (error != nullptr) {
            outcome = Failure(error, cancellable);
        }
        g_object_unref(cancellable);
        return outcome;
    }

    SecretOutcome Store(const char* name, const char* secret) override
    {
        GCancellable* cancellable = g_cancellable_new();
        GError* error = nullptr;
        gboolean stored = FALSE;
        {
            TimeLimit limit(cancellable);
            // An item with the same attributes is replaced, so each name keeps one secret. The
            // null ends the list of attribute pairs.
            stored = secret_password_store_sync(ProgramSchema(), SECRET_COLLECTION_DEFAULT,
                                                "Varnel Lumora Utility: default administrator password", secret,
                                                cancellable, &error, "setting", name, nullptr);
        }
        // Found stands for success here: the secret is now in the keyring.
        const SecretOutcome outcome = stored ? Outcome(SecretStatus::Found) : Failure(error, cancellable);
        g_object_unref(cancellable);
        return outcome;
    }

    SecretOutcome Clear(const char* name) override
    {
        GCancellable* cancellable = g_cancellable_new();
        GError* error = nullptr;
        gboolean cleared = FALSE;
        {
            TimeLimit limit(cancellable);
            cleared = secret_password_clear_sync(ProgramSchema(), cancellable, &error, "setting", name, nullptr);
        }
        // A false result has two meanings, so the error is tested first; without one, there was
        // simply nothing to remove.
        const SecretOutcome outcome = error != nullptr ? Failure(error, cancellable)
                                      : cleared        ? Outcome(SecretStatus::Found)
                                                       : Outcome(SecretStatus::Absent);
        g_object_unref(cancellable);
        return outcome;
    }
};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up in the opened module. The object
// belongs to the module and must not be deleted by the caller.
extern "C" __attribute__((visibility("default"))) SecretStore* lumora_keyring_v1()
{
    static KeyringSecrets secrets;
    return &secrets;
}
