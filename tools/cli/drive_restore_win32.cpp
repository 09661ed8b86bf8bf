#include "tools/cli/drive_restore.h"

namespace {

// Windows connects remembered drive letters at logon itself.
class Win32RememberedDrives final : public RememberedDrives {
public:
    int Restore(int, int) override { return 0; }
};

} // namespace

RememberedDrives& SystemRememberedDrives()
{
    static Win32RememberedDrives drives;
    return drives;
}
