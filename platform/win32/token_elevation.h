#pragma once

#include <windows.h>

// Whether `token` is the full half of a split administrator token, as "Run
// as administrator" gives: 1, or 0 for a limited half and for a default
// token (no split, as for the built-in administrator), which shares its
// drives with Explorer.
int IsFullHalfOfSplitToken(HANDLE token);

// wine gives every process the full half of a split token, yet keeps one
// logon session for all: nothing it maps is hidden from anything.
bool RunsUnderWine();
