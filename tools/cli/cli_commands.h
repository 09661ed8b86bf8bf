#pragma once

#include "protocol/protocol_session.h"
#include "tools/cli/cli_services.h"

// The command-line companion: the device protocol for administrators and
// scripts, over the session's services and the system's. Exit statuses as
// cli_status.h names them.
int RunCli(ProtocolSession& session, const CliServices& services, int argc, char** argv);
