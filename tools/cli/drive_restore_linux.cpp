/*
 * Hands the restore to the Linux drive service and returns its count.
 */
#include "tools/cli/drive_restore.h"

#include "platform/linux/linux_network_drives.h"

int RestoreRememberedDrives(int attempts, int pauseMilliseconds)
{
    return SystemLinuxNetworkDrives().RestoreRemembered(attempts, pauseMilliseconds);
}
