#include "tests/unit/protocol_fixture.h"

#include "protocol/bounded_text.h"
#include "protocol/discovery.h"

void ProtocolTest::DiscoverAndSelect(std::vector<ScriptedDevice>& devices, const char* ipText)
{
    Attach(*lan, devices);
    DiscoverDevices(session, 3, 3);
    ASSERT_TRUE(DeviceListContains(deviceList, ipText)) << ipText << " did not answer the discovery";
    CopyTextField(selectionContext.deviceAddress, ipText);
    ForgetRecorded();
}
