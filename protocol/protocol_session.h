#pragma once

#include "protocol/address_conflicts.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"

// What the protocol has one of while a program runs: the services it runs
// on, its endpoints and the identity it asks with, the devices of the last
// discovery and who else answered at their addresses, the selected device's
// volumes and the selection context. Its
// owner gives it the services (none until then) and passes it to each
// operation; it frees the lists when it ends.
struct ProtocolSession {
    ProtocolSession() = default;
    ~ProtocolSession();
    ProtocolSession(const ProtocolSession&) = delete;
    ProtocolSession& operator=(const ProtocolSession&) = delete;

    ProtocolServices protocolServices = {};
    EndpointTable endpointTable = {};
    ClientId clientId = {};
    DeviceList deviceList = {};
    AddressConflicts addressConflicts = {};
    VolumeList volumeList = {};
    SelectionContext selectionContext = {};
};
