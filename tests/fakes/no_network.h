#pragma once

#include "protocol/protocol_services.h"

// Services whose socket layer fails the test on any use, for a session that
// must never reach a network: the system's clock and console trace besides.
ProtocolServices ServicesWithoutNetwork();
