#pragma once

#include "protocol/protocol_session.h"

// The command-line companion: the device protocol for administrators and
// scripts, over the session's services. Exit statuses as cli_status.h
// names them.
int RunCli(ProtocolSession& session, int argc, char** argv);
