#pragma once

#include "protocol/protocol_session.h"

// The command-line companion: the device protocol for administrators and
// scripts, over the session's services. Exit status 0 on success, 1 on
// failure, 2 on wrong usage.
int RunCli(ProtocolSession& session, int argc, char** argv);
