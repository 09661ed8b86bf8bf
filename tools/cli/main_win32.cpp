#include <windows.h>

#include <string>
#include <vector>

#include "platform/connection_check.h"
#include "platform/network_drives.h"
#include "platform/program_launcher.h"
#include "platform/secret_memory.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "protocol/protocol_session.h"
#include "tools/cli/cli_commands.h"
#include "tools/cli/cli_services.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/console_output_win32.h"

namespace {

std::string Utf8Of(const wchar_t* wide)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], bytes, nullptr, nullptr);
    text.resize(static_cast<size_t>(bytes) - 1);
    return text;
}

} // namespace

// The command line arrives in UTF-16, whatever the ANSI code page; the
// commands take and write UTF-8, which a console is given as UTF-16.
int wmain(int argc, wchar_t** argv)
{
    KeepMemoryOutOfDumps();
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i) words.push_back(Utf8Of(argv[i]));
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(&word[0]);
    pointers.push_back(nullptr);
    ConsoleOutput output(SystemConsoleWriter(), {stdout, stderr});
    const CliServices services{SystemSettingsStore(),    SystemSecretStore(),       SystemNetworkDrives(),
                               SystemRememberedDrives(), SystemFactsOfThisSystem(), SystemPasswordInput(),
                               SystemConnectionCheck(),  SystemProgramLauncher()};
    ProtocolSession session;
    session.protocolServices = SystemProtocolServices();
    const int status = RunCli(session, services, argc, pointers.data());
    std::string reason;
    if (!output.Finish(&reason)) return WriteFailed(status, reason.c_str());
    return status;
}
