#pragma once

// Names of hosts, shares and volumes (UTF-8) compared without letter case,
// the way the system itself compares such names: "Übersicht" and
// "übersicht" are one share. Text that is not UTF-8 compares without ASCII
// letter case only.
bool SameNameIgnoringCase(const char* a, const char* b);
