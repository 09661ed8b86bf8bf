// Starts a browser at the URL given, as "Configuration" does, in a process
// of its own: GIO reads the XDG folders once per process, and each test case
// brings its own.
#include "platform/program_launcher.h"
#include "webui/web_address.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    return StartBrowserAt(SystemProgramLauncher(), argv[1]) != 0 ? 0 : 1;
}
