/*
 * Turns the numbers a system reports into a fixed name, first by platform, then by major and minor
 * version, and on the 9x line by build as well. The results are string literals, so callers own
 * nothing and may keep the pointer. ConnectSelectedVolume picks its login route by searching these
 * names for "NT" and "Vista", so rewording one can change how a drive is connected.
 */
#include "app/windows_version_name.h"

namespace {

constexpr const char* kUnknown = "unknown Windows version";
constexpr uint32_t kWindows9x = 1;
constexpr uint32_t kWindowsNt = 2;
constexpr uint32_t kWindowsCe = 3;

const char* Windows9xName(uint32_t major, uint32_t minor, uint32_t build)
{
    if (major != 4) return kUnknown;
    if (minor < 10) {
        if (build == 950) return "Windows 95";
        if (build > 950 && build <= 1080) return "Windows 95 SP1";
        if (build > 1080) return "Windows 95 OSR2";
        return kUnknown;
    }
    if (minor == 10) {
        if (build == 1998) return "Windows 98";
        if (build > 1998 && build < 2183) return "Windows 98 SP1";
        if (build >= 2183) return "Windows 98 SE";
        return kUnknown;
    }
    return minor == 90 ? "Windows ME" : kUnknown;
}

const char* WindowsNtName(uint32_t major, uint32_t minor)
{
    if (major == 3) return minor == 51 ? "Windows NT 3.51" : kUnknown;
    if (major == 4) return minor == 0 ? "Windows NT 4" : kUnknown;
    if (major == 5) return minor == 0 ? "Windows 2000" : minor == 1 ? "Windows XP" : kUnknown;
    return major == 6 ? "Vista" : kUnknown;
}

} // namespace

const char* WindowsVersionName(const WindowsVersionNumbers& version)
{
    // Windows 9x repeats major and minor in the high word of the build number, so the low word
    // alone is compared: 0x040A07CE becomes 1998, "Windows 98".
    const uint32_t build = version.build & 0xFFFF;
    switch (version.platformId) {
    case kWindows9x: return Windows9xName(version.major, version.minor, build);
    case kWindowsNt: return WindowsNtName(version.major, version.minor);
    case kWindowsCe: return "Windows CE";
    default: return kUnknown;
    }
}

const char* GetWindowsVersionName(SystemFacts& facts)
{
    WindowsVersionNumbers version{};
    return facts.WindowsVersion(version) ? WindowsVersionName(version) : kUnknown;
}
