#include "tools/cli/cli_commands.h"

int main(int argc, char** argv)
{
    return RunCli(argc, argv);
}
