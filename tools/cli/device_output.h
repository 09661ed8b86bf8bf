#pragma once

#include <cstdio>

// How the companion prints what devices told it: a table for people, or a
// JSON document for scripts (its shape is in the README). Device texts come
// from the network; see utf8_text.h and json_text.h for how they are shown.

void PrintDeviceTable(FILE* out);
void PrintDeviceJson(FILE* out);

// The selected device's volumes, one a line, or as JSON.
void PrintVolumes(FILE* out, bool json);
// One answer of the selected device ("domain", "ssl"), as a line or as JSON.
void PrintAnswer(FILE* out, const char* name, const char* answer, bool json);
