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
    {kDeviceTable, ControlEvent::Clicked, [](MainDialog& window, int) { OnDeviceTableClick(window); }},
    {kDeviceTable, ControlEvent::Copied, [](MainDialog& window, int row) { CopyDevice(window, row); }},
    {kDeviceTable, ControlEvent::TitleClicked, [](MainDialog& window, int column) { SortDeviceTable(window, column); }},
    {kVolumeTable, ControlEvent::Copied, [](MainDialog& window, int row) { CopyVolume(window.View(), row); }},
    {kRefreshButton, ControlEvent::Clicked, [](MainDialog& window, int) { RefreshDeviceTable(window); }},
    {kConfigButton, ControlEvent::Clicked, [](MainDialog& window, int) { OpenWebInterface(window); }},
    {kApplyButton, ControlEvent::Clicked, [](MainDialog& window, int) { ApplyLanSettings(window); }},
    {kDhcpChoice, ControlEvent::Chosen, [](MainDialog& window, int) { OnDhcpChoiceChanged(window); }},
    {kConnectButton, ControlEvent::Clicked, [](MainDialog& window, int) { ConnectSelectedVolume(window); }},
    {kDisconnectButton, ControlEvent::Clicked, [](MainDialog& window, int) { DisconnectDrive(window); }},
    {kAboutButton, ControlEvent::Clicked, [](MainDialog& window, int) { window.ShowAbout(); }},
    {kExitButton, ControlEvent::Clicked, [](MainDialog& window, int) { window.Exit(); }},
};

} // namespace

bool RouteControlEvent(MainDialog& window, int control, ControlEvent event, int index)
{
    for (const ControlRoute& route : kMainWindowRoutes) {
        if (route.control == control && route.event == event) {
            route.handler(window, index);
            return true;
        }
    }
    return false;
}
