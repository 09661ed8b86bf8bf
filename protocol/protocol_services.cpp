#include "protocol/protocol_services.h"

ProtocolServices protocolServices = {&SystemSocketLayer(), &SystemClock(), &SystemConsoleTrace()};
