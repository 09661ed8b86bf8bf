#include "webui/web_interface.h"

#include <string>

#include "app/window_context.h"
#include "platform/translations.h"
#include "protocol/bounded_text.h"
#include "protocol/selection_context.h"
#include "webui/web_address.h"
#include "webui/web_probe.h"

namespace {

// 1 when the device's web server was reached; otherwise says the device is
// gone and rebuilds the drive box and the device table.
int WaitForWebProbe(WindowContext& window, WebProbe& probe)
{
    int reached = 0;
    {
        BusyIndication busy(window.View());
        reached = WaitForWebProbeResult(probe, *window.Session().protocolServices.clock);
    }
    if (reached != 0) return 1;
    window.Dialogs().ShowMessage(CatalogText("Device is no longer available."), CatalogText("Warning"),
                                 MessageIcon::Exclamation);
    window.Requests().RefreshDriveBox();
    window.Requests().RefreshDevices(false);
    window.deviceSelected = 0;
    return 0;
}

} // namespace

void OpenWebInterface(WindowContext& window)
{
    MainView& view = window.View();
    const int row = view.SelectedRow(kDeviceTable);
    if (row == kNoRow) {
        window.Dialogs().ShowMessage(CatalogText("Please select a device to configure."), CatalogText("Warning"),
                                     MessageIcon::Exclamation);
        return;
    }
    const std::string ip = view.CellText(kDeviceTable, row, kIpColumn);
    SelectionContext& selectionContext = window.Session().selectionContext;
    CopyTextField(selectionContext.shareHost, ip.c_str());

    const std::shared_ptr<WebProbe> probe = StartWebProbe(selectionContext.shareHost, window.Services().connections);
    if (WaitForWebProbe(window, *probe) == 0) return;

    char url[kWebAddressSize];
    if (FormatWebAddress(selectionContext.ssl, ip.c_str(), url, sizeof url) == 0) return;
    if (window.Services().launcher == nullptr) return;
    // With no browser started nothing shows, and a screen reader says nothing.
    if (StartBrowserAt(*window.Services().launcher, url) == 0) {
        view.ShowNotice(TranslateFilled("No browser could open {1}.", {url}));
    }
}
