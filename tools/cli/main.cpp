#include "platform/secret_memory.h"
#include "tools/cli/cli_commands.h"

int main(int argc, char** argv)
{
    // Passwords pass through: no core file may carry them.
    KeepMemoryOutOfDumps();
    return RunCli(argc, argv);
}
