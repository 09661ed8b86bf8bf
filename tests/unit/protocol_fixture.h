#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/lumora_session.h"
#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/endpoints.h"
#include "tests/fakes/device_replies.h"
#include "tests/fakes/fake_lan.h"

// The protocol with its endpoints open on a fake LAN, in a fresh session of
// the test's own; its records go by their own names.
class ProtocolTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> localAddresses = {"192.168.0.10"})
    {
        lan = std::make_unique<FakeLan>(std::move(localAddresses));
        lan->Install(session);
        OpenEndpoints(session);
    }

    void SetUp() override { Open(); }

    // Discovers `devices` and selects the one at `ipText`.
    void DiscoverAndSelect(std::vector<ScriptedDevice>& devices, const char* ipText);

    // Forgets what was recorded so far, so a test sees only its own exchange.
    void ForgetRecorded()
    {
        lan->sent.clear();
        lan->sleeps.clear();
        std::fill(lan->waitsPerEndpoint.begin(), lan->waitsPerEndpoint.end(), 0);
        lan->traceLines.clear();
    }

    int Sleeps(int milliseconds) const
    {
        int n = 0;
        for (int s : lan->sleeps) n += s == milliseconds ? 1 : 0;
        return n;
    }

    LumoraSession session;
    EndpointTable& endpointTable = session.endpointTable;
    ClientId& clientId = session.clientId;
    DeviceList& deviceList = session.deviceList;
    VolumeList& volumeList = session.volumeList;
    SelectionContext& selectionContext = session.selectionContext;
    std::unique_ptr<FakeLan> lan;
};
