#include "protocol/protocol_session.h"

ProtocolSession::~ProtocolSession()
{
    FreeDeviceList(deviceList);
    FreeVolumeList(volumeList);
}
