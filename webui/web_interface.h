#pragma once

class WindowContext;

// "Configuration": probes the selected device's web server on a worker
// thread, then opens its web interface in the default browser, over https
// when the device's last ssl answer asks for it; or says the device has no
// web server, when it still answers the program, or else that it is gone,
// and rediscovers.
void OpenWebInterface(WindowContext& window);
