#include "tools/cli/drive_restore.h"

#include "platform/linux/linux_network_drives.h"

namespace {

class LinuxRememberedDrives final : public RememberedDrives {
public:
    int Restore(int attempts, int pauseMilliseconds) override
    {
        return SystemLinuxNetworkDrives().RestoreRemembered(attempts, pauseMilliseconds);
    }
};

} // namespace

RememberedDrives& SystemRememberedDrives()
{
    static LinuxRememberedDrives drives;
    return drives;
}
