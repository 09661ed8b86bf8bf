#include "protocol/protocol_services.h"

ProtocolServices protocolServices = {&SystemSocketLayer(), &SystemClock(), &SystemConsoleTrace()};

void UseSystemServices()
{
    protocolServices = {&SystemSocketLayer(), &SystemClock(), &SystemConsoleTrace()};
}
