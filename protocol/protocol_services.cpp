#include "protocol/protocol_services.h"

ProtocolServices SystemProtocolServices()
{
    return {&SystemSocketLayer(), &SystemClock(), &SystemConsoleTrace()};
}
