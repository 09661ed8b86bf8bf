#include "tools/cli/open_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "protocol/bounded_text.h"
#include "protocol/device_list.h"
#include "protocol/device_operations.h"
#include "tools/cli/cli_status.h"
#include "tools/cli/utf8_text.h"
#include "webui/web_address.h"
#include "webui/web_probe.h"

namespace {

// xdg-open says within a moment whether it found a way to open the page; one
// that runs the browser itself ends only with it.
constexpr int kOpenerWaitMilliseconds = 5000;

// The web server was not reached: a device that still answers is there
// without one, and only a silent one is gone.
int WebServerMissing(ProtocolSession& session)
{
    const char* ip = session.selectionContext.deviceAddress;
    if (DeviceAnswers(session, ip) == 0) return Fail(CatalogText("Device is no longer available."), kNoAnswer);
    const DeviceRecord* record = FindDeviceByAddress(session.deviceList, ip);
    return Fail(NoWebInterfaceText(record != nullptr ? PrintableText(record->name) : "", ip), kNoWebInterface);
}

} // namespace

int OpenWebInterfaceCommand(ProtocolSession& session, bool print, std::shared_ptr<ConnectionCheck> connections,
                            ProgramLauncher& launcher)
{
    SelectionContext& selectionContext = session.selectionContext;
    // Without an answer the page is opened over http, as in the window.
    CopyTextField(selectionContext.ssl, "");
    QuerySsl(session);
    const std::shared_ptr<WebProbe> probe = StartWebProbe(selectionContext.shareHost, std::move(connections));
    if (WaitForWebProbeResult(*probe, *session.protocolServices.clock) == 0) return WebServerMissing(session);

    char url[kWebAddressSize];
    if (FormatWebAddress(selectionContext.ssl, selectionContext.shareHost, url, sizeof url) == 0) {
        return Fail(CatalogText("The device's address does not fit a web address."));
    }
    if (print) {
        std::printf("%s\n", url);
        return kSuccess;
    }
    // As the window does, but the opener's answer is awaited: the command's
    // status then says whether the page was opened.
    if (launcher.StartDefaultBrowser(url) != 0 || launcher.OpenWithUrlOpener(url, kOpenerWaitMilliseconds) != 0) {
        return kSuccess;
    }
    return Fail(TranslateFilled("Neither the default web browser nor the system's URL opener could open {1}.", {url}));
}
