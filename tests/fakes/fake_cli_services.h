#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/fakes/fake_desktop.h"
#include "tests/fakes/fake_network_drives.h"
#include "tests/fakes/fake_web.h"
#include "tools/cli/cli_services.h"
#include "tools/cli/drive_restore.h"
#include "tools/cli/password_input.h"

// Passwords as the user types them, a line at each prompt; when no line is
// left the input has ended. Every prompt is recorded.
class TypedPasswords final : public PasswordInput {
public:
    std::deque<std::string> lines;
    std::vector<std::string> prompts;

    PasswordRead Read(const char* prompt, char* password, size_t size) override
    {
        prompts.emplace_back(prompt);
        if (size > 0) password[0] = '\0';
        if (lines.empty() || size == 0) return PasswordRead::kMissing;
        const std::string line = lines.front();
        lines.pop_front();
        const size_t kept = std::min(line.size(), size - 1);
        line.copy(password, kept);
        password[kept] = '\0';
        return line.size() > kept ? PasswordRead::kTooLong : PasswordRead::kRead;
    }
};

// Remembered letters that fail as the test says; every restore is recorded.
class FakeRememberedDrives final : public RememberedDrives {
public:
    int failing = 0;
    struct Call {
        int attempts;
        int pauseMilliseconds;
    };
    std::vector<Call> calls;

    int Restore(int attempts, int pauseMilliseconds) override
    {
        calls.push_back({attempts, pauseMilliseconds});
        return failing;
    }
};

// Every system service of the companion as a fake.
struct FakeCliSystem {
    MemorySettings settings;
    MemorySecrets secrets;
    FakeNetworkDrives drives;
    FakeRememberedDrives rememberedDrives;
    FakeSystemFacts facts;
    TypedPasswords passwords;
    std::shared_ptr<ScriptedConnectionCheck> connections = std::make_shared<ScriptedConnectionCheck>();
    RecordingLauncher launcher;

    CliServices Services()
    {
        return {settings, secrets, drives, rememberedDrives, facts, passwords, connections, launcher};
    }
};
