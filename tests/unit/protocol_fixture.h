#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "protocol/address_text.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/endpoints.h"
#include "protocol/selection_context.h"
#include "protocol/volume_list.h"
#include "tests/fakes/device_replies.h"
#include "tests/fakes/fake_lan.h"

// The protocol with its endpoints open on a fake LAN, and every process-wide
// record empty again afterwards.
class ProtocolTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> localAddresses = {"192.168.0.10"})
    {
        lan = std::make_unique<FakeLan>(std::move(localAddresses));
        lan->Install();
        OpenEndpoints();
    }

    void SetUp() override { Open(); }

    void TearDown() override
    {
        FreeDeviceList();
        FreeVolumeList();
        std::memset(&selectionContext, 0, sizeof selectionContext);
        std::memset(&endpointTable, 0, sizeof endpointTable);
        lan.reset();
    }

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

    std::unique_ptr<FakeLan> lan;
};
