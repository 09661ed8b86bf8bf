#pragma once

#include <cstddef>

struct ProtocolSession;

// What the user is told when the program cannot listen for replies: an
// endpoint whose receive side failed to open finds nothing, and that must
// not look like a network without devices.

// 1 when endpoint i's receive side opened whole.
int EndpointListens(const ProtocolSession& session, int endpoint);
// How many endpoints listen; 0 also when there is no endpoint at all.
int ListeningEndpointCount(const ProtocolSession& session);

// One line (no newline) about endpoint i's fault, such as
// "10.0.0.5: bind 10.0.0.5:13579: Address already in use"; 0 when it has none.
int FormatEndpointFault(const ProtocolSession& session, int endpoint, char* text, size_t size);
// The line for a computer with no usable local address.
extern const char* const kNoEndpointText;

// The report for a message box: empty (and 0) when every endpoint listens
// and there is at least one.
int DescribeEndpointFaults(const ProtocolSession& session, char* text, size_t size);

// Writes each fault to the console trace, a line each.
void TraceEndpointFaults(const ProtocolSession& session);
