#include "tools/cli/drive_restore.h"

// Windows connects remembered drive letters at logon itself.
int RestoreRememberedDrives(int, int)
{
    return 0;
}
