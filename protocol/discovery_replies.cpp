#include "protocol/discovery_replies.h"

#include <cstring>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/exchange_deadline.h"

namespace {

bool MatchesWanted(int32_t wanted, uint8_t code)
{
    return wanted == 0 || wanted == code;
}

bool Wanted(const DiscoveryReplyFields& fields, int32_t wantedClass, int32_t wantedSubclass)
{
    if (!fields.hasClassCodes) return true;
    return MatchesWanted(wantedClass, fields.classCode) && MatchesWanted(wantedSubclass, fields.subclassCode);
}

} // namespace

int ReadWantedReply(const ClientId& clientId, const ReceiveBuffer& reply, int32_t wantedClass, int32_t wantedSubclass,
                    DiscoveryReplyFields& fields)
{
    if (!ReadDiscoveryReply(reply.bytes, reply.length, fields)) return 0;
    if (!PassesReplyCheck(clientId, reply.bytes, reply.length)) return 0;
    return Wanted(fields, wantedClass, wantedSubclass) ? 1 : 0;
}

void TakeReply(DeviceList& deviceList, AddressConflicts& conflicts, const DiscoveryReplyFields& fields, int endpoint)
{
    char ipText[kAddressTextSize];
    FormatAddressText(fields.identity.ipv4, ipText);
    if (const DeviceRecord* listed = FindDeviceByAddress(deviceList, ipText)) {
        NoteAddressConflict(conflicts, ipText, listed->hwAddress, fields.identity.hwAddress);
        return;
    }

    DeviceRecord* record = AppendDeviceRecord(deviceList);
    if (record == nullptr) return;
    CopyTextField(record->name, fields.name);
    CopyTextField(record->ipText, ipText);
    CopyTextField(record->netmaskText, fields.netmaskText);
    CopyTextField(record->gatewayText, fields.gatewayText);
    record->dhcpFlag[0] = fields.dhcpFlag;
    std::memcpy(record->hwAddress, fields.identity.hwAddress, sizeof record->hwAddress);
    std::memcpy(record->ipv4, fields.identity.ipv4, sizeof record->ipv4);
    record->endpointIndex = endpoint;
}

int64_t DiscoveryCollectionMilliseconds()
{
    return NominalWaitMilliseconds(kDiscoveryPolls, kDiscoveryPollPauseMilliseconds, 0);
}
