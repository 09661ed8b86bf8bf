#include "ui/win32/live_region.h"

#include <initguid.h>

namespace {

DEFINE_GUID(kLiveRegionServicesClass, 0xb5f8350b, 0x0548, 0x48b1, 0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7);
DEFINE_GUID(kLiveRegionServicesInterface, 0x6e26e776, 0x04f0, 0x495d, 0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69);
// UI Automation's LiveSetting property, as an annotation.
DEFINE_GUID(kLiveSettingProperty, 0xc12bcd8e, 0x2a8e, 0x4950, 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb);
constexpr LONG kPolite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, declared only for Windows 8 and later;
// Windows 7 passes it on to no reader.
constexpr DWORD kLiveRegionChanged = 0x8019;

} // namespace

LiveRegion::~LiveRegion()
{
    if (services_ == nullptr) return;
    MSAAPROPID property = kLiveSettingProperty;
    services_->ClearHwndProps(label_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
    services_->Release();
}

bool LiveRegion::Mark(HWND label)
{
    label_ = label;
    if (services_ == nullptr &&
        FAILED(CoCreateInstance(kLiveRegionServicesClass, nullptr, CLSCTX_INPROC_SERVER, kLiveRegionServicesInterface,
                                reinterpret_cast<void**>(&services_)))) {
        services_ = nullptr;
        return false;
    }
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPolite;
    return SUCCEEDED(
        services_->SetHwndProp(label, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, polite));
}

void LiveRegion::Changed() const
{
    if (label_ == nullptr) return;
    NotifyWinEvent(kLiveRegionChanged, label_, OBJID_CLIENT, CHILDID_SELF);
}
