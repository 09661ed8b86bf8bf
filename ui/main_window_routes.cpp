#include "ui/main_window_routes.h"

#include "app/main_view.h"
#include "devices/device_table.h"
#include "drives/connect_volume.h"
#include "drives/disconnect_drive.h"
#include "drives/drive_mapping_box.h"
#include "lan/apply_lan_settings.h"
#include "ui/main_dialog.h"
#include "webui/web_interface.h"

namespace {

const ControlRoute kMainWindowRoutes[] = {
    {kDeviceTable, ControlEvent::Clicked, [](MainDialog& window) { OnDeviceTableClick(window); }},
    {kDeviceTable, ControlEvent::Copied, [](MainDialog& window) { CopySelectedDevice(window); }},
    {kVolumeTable, ControlEvent::Copied, [](MainDialog& window) { CopySelectedVolume(window.View()); }},
    {kRefreshButton, ControlEvent::Clicked, [](MainDialog& window) { RefreshDeviceTable(window); }},
    {kConfigButton, ControlEvent::Clicked, [](MainDialog& window) { OpenWebInterface(window); }},
    {kApplyButton, ControlEvent::Clicked, [](MainDialog& window) { ApplyLanSettings(window); }},
    {kDhcpChoice, ControlEvent::Chosen, [](MainDialog& window) { OnDhcpChoiceChanged(window); }},
    {kConnectButton, ControlEvent::Clicked, [](MainDialog& window) { ConnectSelectedVolume(window); }},
    {kDisconnectButton, ControlEvent::Clicked, [](MainDialog& window) { DisconnectDrive(window); }},
    {kAboutButton, ControlEvent::Clicked, [](MainDialog& window) { window.ShowAbout(); }},
    {kExitButton, ControlEvent::Clicked, [](MainDialog& window) { window.Exit(); }},
};

} // namespace

bool RouteControlEvent(MainDialog& window, int control, ControlEvent event)
{
    for (const ControlRoute& route : kMainWindowRoutes) {
        if (route.control == control && route.event == event) {
            route.handler(window);
            return true;
        }
    }
    return false;
}
