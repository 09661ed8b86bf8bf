/*
 * Builds the one Linux drive object from its per-user helpers on the first call and returns it
 * under both its types.
 */
#include "platform/linux/linux_network_drives.h"

LinuxNetworkDrives& SystemLinuxNetworkDrives()
{
    static LinuxNetworkDrives drives(DriveLetterTable::ForCurrentUser(), LetterLinks::ForCurrentUser(),
                                     AutostartEntry::ForCurrentUser(), GioMountBackend(), SmbShareCheck(),
                                     ProcPathHolders());
    return drives;
}

NetworkDrives& SystemNetworkDrives()
{
    return SystemLinuxNetworkDrives();
}
