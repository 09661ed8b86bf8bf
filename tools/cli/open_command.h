#pragma once

#include "protocol/protocol_session.h"

// `lumora-cli open IP [--print]`, on the device already discovered and
// selected: asks for its ssl answer, probes its web server as
// "Configuration" does, then starts the default browser (or the system's
// opener) at its address, or with `print` writes the address instead.
int OpenWebInterfaceCommand(ProtocolSession& session, bool print);
