#include "webui/web_interface.h"

#include <string>

#include "app/exchange_progress.h"
#include "app/window_context.h"
#include "platform/translations.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/selection_context.h"
#include "webui/web_address.h"
#include "webui/web_probe.h"

namespace {

// A device that answers the program but not on port 80 is there, with no
// web server: asked once more, it is not called gone.
bool StillAnswers(WindowContext& window, const char* ip)
{
    ExchangeProgress progress(window.View(), AnswerText(), QuestionMilliseconds());
    return DeviceAnswers(window.Session(), ip) != 0;
}

// 1 when the device's web server was reached; otherwise says why not: the
// device has none, or it is gone, and then the drive box and the device
// table are rebuilt.
int WaitForWebProbe(WindowContext& window, WebProbe& probe, int row, const std::string& ip)
{
    int reached = 0;
    {
        BusyIndication busy(window.View());
        reached = WaitForWebProbeResult(probe, *window.Session().protocolServices.clock);
    }
    if (reached != 0) return 1;
    if (StillAnswers(window, ip.c_str())) {
        const std::string text = NoWebInterfaceText(window.View().CellText(kDeviceTable, row, kNameColumn), ip);
        window.Dialogs().ShowMessage(text.c_str(), CatalogText("Warning"), MessageIcon::Exclamation);
        return 0;
    }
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
    if (WaitForWebProbe(window, *probe, row, ip) == 0) return;

    char url[kWebAddressSize];
    if (FormatWebAddress(selectionContext.ssl, ip.c_str(), url, sizeof url) == 0) return;
    if (window.Services().launcher == nullptr) return;
    // With no browser started nothing shows, and a screen reader says nothing.
    if (StartBrowserAt(*window.Services().launcher, url) == 0) {
        // Translators: {1} is the device's web address (http://...).
        view.ShowNotice(TranslateFilled("No browser could open {1}.", {url}));
    }
}
