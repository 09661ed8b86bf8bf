#include "ui/main_dialog.h"

#include "app/exchange_progress.h"
#include "devices/device_table.h"
#include "drives/drive_inventory.h"
#include "drives/drive_mapping_box.h"
#include "platform/translations.h"
#include "protocol/device_list.h"
#include "protocol/endpoint_faults.h"
#include "protocol/endpoints.h"

MainDialog::MainDialog(MainView& mainView, DialogServices& dialogServices, const DesktopServices& desktopServices,
                       LumoraSession& lumoraSession)
    : WindowContext(mainView, dialogServices, desktopServices, lumoraSession, *this)
{}

void MainDialog::Initialise()
{
    RefreshDriveBox();
    RefreshDeviceTable(*this);
    deviceSelected = 0;
    TellElevation();
    TellEndpointFaults();
    View().Focus(kDeviceTable);
}

// An endpoint that cannot listen finds nothing; an empty table alone would
// look like a network without devices.
void MainDialog::TellEndpointFaults()
{
    char text[1024];
    if (DescribeEndpointFaults(Session(), text, sizeof text) == 0) return;
    Dialogs().ShowMessage(text, CatalogText("Warning"), MessageIcon::Exclamation);
}

// Elevated, a mapping lands in a session of its own that Explorer does not
// see, and the user's own mappings are missing from the letters offered.
// Said once, so it takes the line from a first no-answer notice: that one
// comes back with every Refresh that hears nothing.
void MainDialog::TellElevation()
{
    if (Services().facts.IsElevated() == 0) return;
    View().ShowNotice(ElevatedNoticeText());
}

void MainDialog::Exit()
{
    FreeDeviceList(Session().deviceList);
    CloseEndpoints(Session());
    View().EndWindow(false);
}

void MainDialog::Close()
{
    CloseEndpoints(Session());
}

void MainDialog::ShowAbout()
{
    Dialogs().ShowAbout();
}

void MainDialog::RefreshDevices(bool keepSelection)
{
    RefreshDeviceTable(*this, keepSelection);
}

void MainDialog::RefreshDriveBox()
{
    RefreshDriveInventory(Session().driveInventory, Services().drives);
    FillDriveLetterList(View(), Session().driveInventory, Services().drives);
}

void MainDialog::ShowVolumes(const char* deviceName, const char* deviceIp)
{
    ShowDeviceVolumes(View(), Session(), Services().drives, deviceName, deviceIp);
}
