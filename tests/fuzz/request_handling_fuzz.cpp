// Feeds arbitrary requests to the simulated device. Built with libFuzzer.

#include <cstdint>
#include <vector>

#include "tools/devsim/sim_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SimDevice device;
    device.adminPassword = "pw";
    std::vector<Octets> replies;
    HandleRequest(device, data, size, replies);
    // Addressed requests must name the device; steer some inputs there.
    if (size >= 24) {
        std::vector<uint8_t> addressed(data, data + size);
        for (int i = 0; i < 6; ++i) addressed[11 + i] = device.mac[i];
        for (int i = 0; i < 4; ++i) addressed[17 + i] = device.ip[i];
        HandleRequest(device, addressed.data(), addressed.size(), replies);
    }
    return 0;
}
