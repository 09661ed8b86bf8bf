#pragma once

#include <memory>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "protocol/protocol_session.h"

// `lumora-cli open IP [--print]`, on the device already discovered and
// selected: asks for its ssl answer, probes its web server as
// "Configuration" does, then starts the default browser (or the system's
// opener) at its address, or with `print` writes the address instead. A
// web server out of reach is told apart as the window tells it: the device
// still answers (kNoWebInterface) or it is gone (kNoAnswer).
int OpenWebInterfaceCommand(ProtocolSession& session, bool print, std::shared_ptr<ConnectionCheck> connections,
                            ProgramLauncher& launcher);
