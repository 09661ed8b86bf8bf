#include "platform/secret_store.h"

#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test has a credential of its own, named after it: the tests may run
// at once in one prefix.
class CredentialSecretsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = std::string("test.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        secretName = name.c_str();
        secrets.Clear(secretName);
    }
    void TearDown() override { secrets.Clear(secretName); }

    SecretStore& secrets = SystemSecretStore();
    std::string name;
    const char* secretName = nullptr;
};

TEST_F(CredentialSecretsTest, AStoredSecretIsFoundUntilItIsCleared)
{
    char secret[64] = "stale";
    EXPECT_EQ(secrets.Lookup(secretName, secret, sizeof secret).status, SecretStatus::Absent);
    EXPECT_STREQ(secret, "");

    const SecretOutcome stored = secrets.Store(secretName, "p\xc3\xa4ss word");
    ASSERT_EQ(stored.status, SecretStatus::Found) << stored.reason;
    ASSERT_EQ(secrets.Lookup(secretName, secret, sizeof secret).status, SecretStatus::Found);
    EXPECT_STREQ(secret, "p\xc3\xa4ss word");

    ASSERT_EQ(secrets.Store(secretName, "").status, SecretStatus::Found);
    ASSERT_EQ(secrets.Lookup(secretName, secret, sizeof secret).status, SecretStatus::Found);
    EXPECT_STREQ(secret, "");

    EXPECT_EQ(secrets.Clear(secretName).status, SecretStatus::Found);
    EXPECT_EQ(secrets.Clear(secretName).status, SecretStatus::Absent);
    EXPECT_EQ(secrets.Lookup(secretName, secret, sizeof secret).status, SecretStatus::Absent);
}

TEST_F(CredentialSecretsTest, TheSecretIsAGenericCredentialOfTheUserAndNoSetting)
{
    ASSERT_EQ(secrets.Store(secretName, "hidden").status, SecretStatus::Found);
    PCREDENTIALW credential = nullptr;
    const std::wstring target = L"Varnel Lumora Utility/" + std::wstring(name.begin(), name.end());
    ASSERT_TRUE(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential));
    EXPECT_EQ(credential->CredentialBlobSize, 6u);
    CredFree(credential);

    DWORD bytes = 0;
    EXPECT_NE(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Varnel\\Lumora",
                           std::wstring(name.begin(), name.end()).c_str(), RRF_RT_ANY, nullptr, nullptr, &bytes),
              ERROR_SUCCESS);
}

TEST_F(CredentialSecretsTest, ASecretLongerThanTheBufferIsAFailureNotACut)
{
    ASSERT_EQ(secrets.Store(secretName, "0123456789").status, SecretStatus::Found);
    char secret[10] = "stale";
    const SecretOutcome outcome = secrets.Lookup(secretName, secret, sizeof secret);
    EXPECT_EQ(outcome.status, SecretStatus::Failed);
    EXPECT_NE(outcome.reason[0], '\0');
    EXPECT_STREQ(secret, "");
}

} // namespace
