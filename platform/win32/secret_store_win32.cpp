#include "platform/secret_store.h"

#include <windows.h>
#include <wincred.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/wide_text.h"

namespace {

// The password a generic credential can hold, in bytes.
constexpr size_t kLargestSecret = CRED_MAX_CREDENTIAL_BLOB_SIZE;

SecretOutcome Outcome(SecretStatus status, const char* reason = "")
{
    SecretOutcome outcome{status, {}};
    std::snprintf(outcome.reason, sizeof outcome.reason, "%s", reason);
    return outcome;
}

SecretOutcome Failure(const char* what, DWORD error)
{
    char system[160];
    SystemErrorText(error, system, sizeof system);
    SecretOutcome outcome{SecretStatus::Failed, {}};
    std::snprintf(outcome.reason, sizeof outcome.reason, "%s: %s", what, system);
    return outcome;
}

// Each secret is a generic credential of the user, named after the program
// and the setting.
bool TargetName(const char* name, std::wstring& target)
{
    std::wstring wide;
    if (!Utf8ToWide(name, wide)) return false;
    target = L"Varnel Lumora Utility/" + wide;
    return true;
}

// The Windows Credential Manager: the user's credentials, protected by the
// user's logon, never in a file or registry value of ours.
class CredentialManagerSecrets final : public SecretStore {
public:
    SecretOutcome Lookup(const char* name, char* secret, size_t size) override
    {
        if (size > 0) secret[0] = '\0';
        std::wstring target;
        if (!TargetName(name, target)) return Outcome(SecretStatus::Failed, "the name is not UTF-8 text");
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            const DWORD error = GetLastError();
            if (error == ERROR_NOT_FOUND) return Outcome(SecretStatus::Absent);
            return Failure("the Credential Manager cannot be read", error);
        }
        const size_t length = credential->CredentialBlobSize;
        SecretOutcome outcome = Outcome(SecretStatus::Found);
        if (length >= size) {
            outcome = Outcome(SecretStatus::Failed, "the stored secret is too long");
        } else {
            std::memcpy(secret, credential->CredentialBlob, length);
            secret[length] = '\0';
        }
        SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
        CredFree(credential);
        return outcome;
    }

    SecretOutcome Store(const char* name, const char* secret) override
    {
        std::wstring target;
        if (!TargetName(name, target)) return Outcome(SecretStatus::Failed, "the name is not UTF-8 text");
        const size_t length = std::strlen(secret);
        if (length > kLargestSecret) return Outcome(SecretStatus::Failed, "the secret is too long");
        // The blob is the UTF-8 text itself, without its NUL.
        std::string blob(secret, length);
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = &target[0];
        wchar_t comment[] = L"Varnel Lumora Utility: default administrator password";
        credential.Comment = comment;
        credential.CredentialBlobSize = static_cast<DWORD>(length);
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(&blob[0]);
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        const BOOL written = CredWriteW(&credential, 0);
        const DWORD error = GetLastError();
        SecureZeroMemory(&blob[0], blob.size());
        return written ? Outcome(SecretStatus::Found) : Failure("the Credential Manager cannot keep the secret", error);
    }

    SecretOutcome Clear(const char* name) override
    {
        std::wstring target;
        if (!TargetName(name, target)) return Outcome(SecretStatus::Failed, "the name is not UTF-8 text");
        if (CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0)) return Outcome(SecretStatus::Found);
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_FOUND) return Outcome(SecretStatus::Absent);
        return Failure("the Credential Manager cannot clear the secret", error);
    }
};

} // namespace

SecretStore& SystemSecretStore()
{
    static CredentialManagerSecrets secrets;
    return secrets;
}
