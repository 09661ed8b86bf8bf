#include "platform/secret_memory.h"
#include "protocol/protocol_session.h"
#include "tools/cli/cli_commands.h"

int main(int argc, char** argv)
{
    // Passwords pass through: no core file may carry them.
    KeepMemoryOutOfDumps();
    ProtocolSession session;
    session.protocolServices = SystemProtocolServices();
    return RunCli(session, argc, argv);
}
