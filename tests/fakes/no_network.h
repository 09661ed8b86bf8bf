#pragma once

// Test programs start with a socket layer that fails the test on any use, so
// a test that forgot its fake LAN can never reach a real network.
void ForbidRealNetwork();
