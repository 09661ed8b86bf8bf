#pragma once

#include <cstdio>
#include <string>

// How the companion prints what devices told it. Device texts come from the
// network: on a terminal control characters are shown as '?', and in JSON
// they are escaped.
std::string PrintableText(const char* text);
std::string JsonString(const char* text);

void PrintDeviceTable(FILE* out);
void PrintDeviceJson(FILE* out);
