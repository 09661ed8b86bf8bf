#include "tools/cli/open_command.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/connection_check.h"
#include "platform/program_launcher.h"
#include "protocol/bounded_text.h"
#include "protocol/device_operations.h"
#include "protocol/protocol_services.h"
#include "protocol/selection_context.h"
#include "tools/cli/cli_status.h"
#include "webui/web_address.h"
#include "webui/web_probe.h"

int OpenWebInterfaceCommand(bool print)
{
    // Without an answer the page is opened over http, as in the window.
    CopyTextField(selectionContext.ssl, "");
    QuerySsl();
    const std::shared_ptr<WebProbe> probe = StartWebProbe(selectionContext.shareHost, SystemConnectionCheck());
    if (WaitForWebProbeResult(*probe, *protocolServices.clock) == 0) return Fail("Device is no longer available.");

    char url[kWebAddressSize];
    if (FormatWebAddress(selectionContext.ssl, selectionContext.shareHost, url, sizeof url) == 0) {
        return Fail("The device's address does not fit a web address.");
    }
    if (print) {
        std::printf("%s\n", url);
        return kSuccess;
    }
    if (StartBrowserAt(SystemProgramLauncher(), url) == 0) {
        return Fail(std::string("Neither a web browser nor xdg-open could be started for ") + url + ".");
    }
    return kSuccess;
}
