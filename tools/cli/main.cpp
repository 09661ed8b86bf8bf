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
#include "tools/cli/locale_output_posix.h"

int main(int argc, char** argv)
{
    // Passwords pass through: no core file may carry them.
    KeepMemoryOutOfDumps();
    const CliServices services{SystemSettingsStore(),    SystemSecretStore(),       SystemNetworkDrives(),
                               SystemRememberedDrives(), SystemFactsOfThisSystem(), SystemPasswordInput(),
                               SystemConnectionCheck(),  SystemProgramLauncher()};
    ProtocolSession session;
    session.protocolServices = SystemProtocolServices();
    // The commands write UTF-8; a locale of another character set reads its
    // own, but for a JSON document.
    const LocaleOutput output(LocaleCharsetToConvertInto(), !WritesJsonDocument(argc, argv));
    return RunCli(session, services, argc, argv);
}
